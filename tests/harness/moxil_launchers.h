// The launcher batch files of an installation into C:\MOXIL, byte for byte:
// what the installer writes, and what the interpreter runs as DUESOON.
#pragma once

#include <string>

namespace harness {

inline const std::string kPlanorixBat = "C:\r\ncd\\MOXIL\r\nPLANORIX.EXE";
inline const std::string kDuesoonBat =
    "echo off\r\n"
    "if .%1 == . goto noparm\r\n"
    "c:\\MOXIL\\duewatch.exe c:\\MOXIL\\duewatch.vnt c:\\MOXIL\\calendar.vnt /%1\r\n"
    "goto exit\r\n"
    ":noparm\r\n"
    "c:\\MOXIL\\duewatch.exe c:\\MOXIL\\duewatch.vnt c:\\MOXIL\\calendar.vnt /90\r\n"
    ":exit\r\n"
    "echo on\r\n";

}  // namespace harness
