#pragma once

#include "platform/base/Result.h"
#include "platform/base/WString.h"
#include "platform/sys/Process.h"
#include "platform/ui/Types.h"

// Running a file: programs and shortcuts start, documents open with their verb, and a file
// nothing opens goes to the open-with dialog.
namespace zavro::explorer {

enum class FileKind { Program, Document, Plain };

// ".exe" and ".lnk" are programs; the document types count as documents only with "UseOpenDoc".
[[nodiscard]] FileKind classifyFile(WStringView path, bool useOpenDoc);

// What a start came to: a program outside the install folders is named in a message, any
// other failure beeps.
bool reportStart(ui::WindowHandle owner, WStringView program, const Result<sys::Process>& start);

// Runs a file; with `forceDialog` the open-with dialog is asked first.
void runFile(ui::WindowHandle owner, WStringView path, bool useOpenDoc, bool forceDialog = false);

// Starts a program with the file as its one argument.
bool runWith(ui::WindowHandle owner, WStringView program, WStringView file);

}  // namespace zavro::explorer
