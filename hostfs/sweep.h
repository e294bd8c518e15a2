// Removing what writers that are gone left in a folder: a hidden file of
// temp_names.h whose writer has ended, owned by this user, a plain file
// with that one name. A stranger's file, one with more names, or one whose
// writer may still run stays.
#pragma once

namespace hostfs {

// Sweeps the folder of directory descriptor `dir` the first time this
// process writes there; later calls for the same folder do nothing.
void sweep_once(int dir);

// Sweeps the folder now; how many files it removed.
int sweep(int dir);

}  // namespace hostfs
