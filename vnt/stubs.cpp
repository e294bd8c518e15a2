/*
 * Defines import_command to ignore its arguments and return 0.
 */
#include "vnt/commands.h"
namespace vnt {
int import_command(int, char**) { return 0; }
}
