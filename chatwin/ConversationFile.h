// Conversation files: when a chat window closes with "Enregistrer la
// conversation" ticked, its session is appended to an HTML page kept per
// contact, in a folder per network under the current directory. Earlier
// sessions are never changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/DateTime.h"

class TStrings;

// The lines of a file that does not exist yet (16): the chat window's head
// with the declaration of its encoding (UTF-8) and the session block's
// style, and the closing body and page.
const std::vector<std::string>& ConversationSkeleton();

// The chat window's document starts with this many head lines; the message
// fragments follow.
inline constexpr int DocumentHeadLines = 12;

// A network or contact name made into one safe, still readable file name:
// "/", "\", "%", control characters, a leading dot and a dot after a dot
// become "%" and two hexadecimal digits of their byte; a name longer than
// the file system allows is cut at a character boundary and ends with "%%"
// and a digest of the whole name. An empty name gives "%". Different names
// always give different file names, and a name from a remote contact can
// never leave its folder.
std::string ConversationNamePart(std::string_view Name);

// "<network>/<nick>.html", relative to the current directory, both parts
// made safe.
std::string ConversationFilePath(std::string_view NetworkName, std::string_view Nick);

// The lines of one saved session: the header block with the session's start
// (escaped), then the conversation block holding the document's lines from
// index DocumentHeadLines on. Every line is UTF-8, as the file declares: a
// byte sequence that is not (a processor's output) becomes U+FFFD.
std::vector<std::string> SessionBlock(TDateTime SessionStart, const TStrings& Document);

// Where a session went.
struct TConversationSave {
  std::string Path;     // the file written: Base followed by the path in it
  std::string Refusal;  // why the contact's own file was refused; empty when it was used
};

// Appends the session to the contact's file (created from the skeleton when
// missing, its folder too), inserting it before the file's last two lines.
// A file the save refuses (not a regular file, larger than the save reads,
// or fewer than two lines: not a conversation) is left as it is, and the
// session goes beside it, to "<nick>%%<n>.html" with n from 2: the first
// such file that is missing or accepted (no contact's file has that form).
// Each file is rewritten through a temporary file and a rename, so a
// failure or a crash leaves the earlier content whole. Raises on failure
// (the folder cannot be made, a file cannot be written, or no file beside
// is accepted); the files are then as they were. Logs the start and the end
// under "tessel.dll". The network's folder is made in Base (a folder ending
// with "/"; the current directory when empty), which must exist.
TConversationSave SaveConversation(std::string_view NetworkName, std::string_view Nick, TDateTime SessionStart,
                                   const TStrings& Document, const std::string& Base = "");
