// Opening a file that the program reads or writes as data. Only a regular
// file is opened: a named pipe would block the opening until its other end
// comes (for ever, when none does), and a device or a socket is no file of
// data. They are refused at once, as a folder is.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/base/Types.h"

// Opens Path with the open(2) Flags and Mode (O_CLOEXEC is added). Answers
// the descriptor, or -1 with the platform's error code in Error:
// ERROR_ACCESS_DENIED for what is not a regular file.
int OpenRegularFile(const std::string& Path, int Flags, mode_t Mode, DWORD& Error);
