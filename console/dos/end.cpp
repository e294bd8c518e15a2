// The end of a program, and the console's waits and break hook under their
// DOS names. Every stream is flushed and closed before the terminal is handed
// back, whichever way the program ends.
#include "console/console.h"
#include "console/dos/dos.h"
#include "console/dos/dos_internal.h"

namespace dos {

void end_program(int code) { con::end_program(code); }

void wait_ms(unsigned ms) { con::wait_ms(ms); }

void set_break_handler(BreakHandler handler) { con::set_break_handler(handler); }

}  // namespace dos
