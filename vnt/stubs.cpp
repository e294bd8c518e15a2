#include "vnt/commands.h"
namespace vnt {
int add_command(int, char**) { return 0; }
int export_command(int, char**) { return 0; }
int import_command(int, char**) { return 0; }
}
