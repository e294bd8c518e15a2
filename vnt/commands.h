// The vnt commands; each takes its arguments with argv[0] its own name and
// returns the exit status.
#pragma once

namespace vnt {

int check_command(int argc, char** argv);
int list_command(int argc, char** argv);
int add_command(int argc, char** argv);
int export_command(int argc, char** argv);
int import_command(int argc, char** argv);
int notify_command(int argc, char** argv);

}  // namespace vnt
