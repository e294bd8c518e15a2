// The interpreter's texts, as DOS's command interpreter words them.
#pragma once

#include <string>

namespace shell::msg {

constexpr const char* kBadCommand = "Bad command or file name\n";
constexpr const char* kFileNotFound = "File not found - ";  // then the name
constexpr const char* kOntoItself = "File cannot be copied onto itself\n";
constexpr const char* kAccessDenied = "Access denied\n";
constexpr const char* kDiskFull = "Insufficient disk space\n";
constexpr const char* kInvalidDirectory = "Invalid directory\n";
constexpr const char* kInvalidDrive = "Invalid drive\n";
constexpr const char* kFileCreation = "File creation error\n";
constexpr const char* kReadError = "Read error - ";  // then the name
constexpr const char* kRequiredParameter = "Required parameter missing\n";
constexpr const char* kTooManyParameters = "Too many parameters - ";  // then the word
constexpr const char* kLabelNotFound = "Label not found\n";
constexpr const char* kBatchMissing = "Batch file missing\n";
constexpr const char* kExeError = "Error in EXE file\n";
constexpr const char* kSyntaxError = "Syntax error\n";
constexpr const char* kEchoOn = "ECHO is on\n";
constexpr const char* kEchoOff = "ECHO is off\n";
constexpr const char* kNoPath = "No Path\n";
constexpr const char* kBreak = "^C\n";  // shown where a break stops the work
constexpr const char* kFileNotFoundAlone = "File not found\n";  // DIR, DEL
constexpr const char* kDuplicateOrNotFound = "Duplicate file name or file not found\n";
constexpr const char* kUnableToCreateDirectory = "Unable to create directory\n";
constexpr const char* kCannotRemoveDirectory = "Invalid path, not directory,\nor directory not empty\n";
constexpr const char* kRemoveCurrentDirectory = "Attempt to remove current directory - ";  // then the path
constexpr const char* kInvalidSwitch = "Invalid switch - ";  // then the switch
constexpr const char* kOutOfEnvironment = "Out of environment space\n";
constexpr const char* kInsufficientMemory = "Insufficient memory\n";
constexpr const char* kInvalidParameter = "Invalid parameter\n";
constexpr const char* kAllFilesDeleted = "All files in directory will be deleted!\n";
constexpr const char* kAreYouSure = "Are you sure (Y/N)?";
constexpr const char* kPressAKey = "Press any key to continue . . .";
constexpr const char* kNoLabel = " has no label";  // after " Volume in drive C"
constexpr const char* kNoHelp = "Help not available for this command\n";

// "Write fault error writing device PRN": a device that takes or gives no
// data here (`what` is "writing" or "reading").
std::string device_fault(const char* what, const std::string& device);

// "        1 file(s) copied": the count right-aligned in nine columns.
std::string files_copied(int count);

}  // namespace shell::msg
