/*
 * Finds the rescue folder from XDG_DATA_HOME or HOME, creates it, then saves the conversation
 * there through SaveConversation and returns the written file's path. Each failure raises an
 * Exception.
 */
#include "chatwin/ConversationRescue.h"

#include <cstdlib>

#include "chatwin/ConversationFile.h"
#include "platform/base/Exception.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LastError.h"
#include "platform/base/Path.h"

std::string ConversationRescueFolder()
{
  // A relative value is no folder of the user's: the desktop's rule is to
  // ignore it.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/')
    return std::string(data) + "/corvane/conversations/";
  // Reached when XDG_DATA_HOME is unset, empty or relative: a HOME of "/home/x" gives
  // "/home/x/.local/share/corvane/conversations/".
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return std::string(home) + "/.local/share/corvane/conversations/";
  throw Exception("Le dossier de données de l'utilisateur est inconnu (HOME n'est pas défini)");
}

std::string RescueConversation(std::string_view NetworkName, std::string_view Nick, TDateTime SessionStart,
                               const TStrings& Document)
{
  const std::string folder = ConversationRescueFolder();
  // A failure here reports the system's last error text.
  if (!ForceDirectories(folder))
    throw Exception("Impossible de créer le dossier " + folder + " : " + SysErrorMessage(GetLastError()));
  return ExpandFileName(SaveConversation(NetworkName, Nick, SessionStart, Document, folder).Path);
}
