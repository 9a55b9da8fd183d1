// The last place for a conversation the user asked to keep and whose save
// failed (its folder or file refused, a full disk): before its window ends,
// it goes to the user's own data folder, where the desktop keeps each
// application's data, in a network folder and file named as for any save.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/DateTime.h"

class TStrings;

// "$XDG_DATA_HOME/corvane/conversations/" ("$XDG_DATA_HOME" only when it is
// an absolute path), else "$HOME/.local/share/corvane/conversations/".
// Raises when neither variable gives a folder.
std::string ConversationRescueFolder();

// Saves the session (SaveConversation) under the rescue folder, made with
// its parents when missing; answers the absolute path of the file written.
// Raises when it cannot be written.
std::string RescueConversation(std::string_view NetworkName, std::string_view Nick, TDateTime SessionStart,
                               const TStrings& Document);
