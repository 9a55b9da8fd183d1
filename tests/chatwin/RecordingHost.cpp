/*
 * Plays the host for the chat library's tests. The exported CreateMessageInput builds objects that
 * log each interface call as "Name(args)" into the shared Calls list, answer names from
 * ContactName and NetworkName, and check FailingCalls to throw, answer false or hand out nothing.
 * All of this state lives in function-local statics, so a test can set it before the library calls
 * in and read it afterwards. A live count goes up in the constructor and down in the destructor,
 * so LiveObjects shows whether every object handed out was freed.
 */
#include "tests/chatwin/RecordingHost.h"

#include "api/MessageInput.h"
#include "platform/base/Exception.h"

namespace recording_host {
namespace {

int live = 0;

// A null text logs and echoes as "(null)" rather than building a string from a null pointer.
std::string Text(const char* text) { return text ? text : "(null)"; }

void FailIfAsked(const std::string& Call)
{
  // Throws only while the call's name is listed. Callers log before checking, so a failed call
  // still shows up in Calls.
  if (FailingCalls().count(Call))
    throw Exception("Échec simulé de " + Call);
}

class TRecordingMessageInput final : public TInterfacedObject<IMessageInput> {
public:
  TRecordingMessageInput() { ++live; }
  ~TRecordingMessageInput() override { --live; }
  // Answers false while "SendToContact" is among the failing calls, as the
  // host answers for a network that did not take the text.
  bool SendToContact(const UserID* Key, const char* Message) override
  {
    Calls().push_back("SendToContact(" + Key->str() + "," + Text(Message) + ")");
    return !FailingCalls().count("SendToContact");
  }
  void ShowOwnMessage(const UserID* Key, const char* Message) override
  {
    Calls().push_back("ShowOwnMessage(" + Key->str() + "," + Text(Message) + ")");
    // The echo runs only when a test has set one. It receives the key with "-" in front, so key
    // "0;0;1" is echoed as "-0;0;1".
    if (OwnMessageEcho())
      OwnMessageEcho()(UserID("-" + Key->str()), Text(Message));
  }
  void AddLog(const char* Line) override { Calls().push_back("AddLog(" + Text(Line) + ")"); }
  void GetContactName(ShortString* Result, const UserID* Key) override
  {
    Calls().push_back("GetContactName(" + Key->str() + ")");
    // A failure here leaves *Result as the caller had it, because the throw comes before the
    // write.
    FailIfAsked("GetContactName");
    *Result = ShortString(ContactName());
  }
  void GetNetworkName(ShortString* Result, const UserID* Key) override
  {
    Calls().push_back("GetNetworkName(" + Key->str() + ")");
    FailIfAsked("GetNetworkName");
    *Result = ShortString(NetworkName());
  }
};

}  // namespace

std::vector<std::string>& Calls()
{
  static std::vector<std::string> calls;
  return calls;
}

std::string& ContactName()
{
  static std::string name = "Bob";
  return name;
}

std::string& NetworkName()
{
  static std::string name = "TestNet";
  return name;
}

std::function<void(const UserID&, const std::string&)>& OwnMessageEcho()
{
  static std::function<void(const UserID&, const std::string&)> echo;
  return echo;
}

std::set<std::string>& FailingCalls()
{
  static std::set<std::string> failing;
  return failing;
}

int LiveObjects() { return live; }

}  // namespace recording_host

extern "C" __attribute__((visibility("default"))) void CreateMessageInput(IMessageInput** Intf)
{
  *Intf = nullptr;
  // *Intf is already null, so the caller sees no object when this call is listed as failing.
  if (recording_host::FailingCalls().count("CreateMessageInput"))
    return;
  auto* input = new recording_host::TRecordingMessageInput;
  // This one reference is handed to the caller, who must release it to bring LiveObjects back
  // down.
  input->AddRef();
  *Intf = input;
}
