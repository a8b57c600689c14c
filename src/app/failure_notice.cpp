/*
 * Builds the failure box from a template held in the code, fills in the message and wires its
 * buttons. With a retry, a click on Try again runs a routine that tries once, then either asks to
 * quit or shows the new failure and gives the buttons back. Without one, Close is the only button
 * left.
 */
#include "app/failure_notice.h"

#include "base/text.h"
#include "host/log.h"
#include "host/routine.h"
#include "host/scene/object_template.h"
#include "host/widgets/controls.h"
#include "host/widgets/label.h"
#include "host/widgets/ui_rect.h"

namespace {

// The log has the whole of it.
constexpr size_t kLongestMessage = 600;
constexpr std::string_view kTrying = "Trying again...";
// Where Close stands alone.
constexpr Vector2 kLoneButtonPosition{0, -350};
// Wider than the 400 that Close has when it shares the row.
constexpr Vector2 kLoneButtonSize{480, 150};

// The code finds objects by the names Message, TryAgain and Close, so a rename must be made in
// both places. The two buttons have their centres 430 apart and are 400 wide, which leaves 30
// between them. The message has rich text off, so that brackets in an error are not read as
// markup.
constexpr std::string_view kNotice = R"({
  "Canvas": {},
  "children": [
    {"name": "Box", "UIRect": {"size": [920, 1000]}, "Image": {"color": "#fff1d6"}},
    {"name": "Ribbon", "UIRect": {"position": [0, 420], "size": [920, 160]}, "Image": {"color": "#3fa7f5"}},
    {"name": "Title", "UIRect": {"position": [0, 420], "size": [800, 100]},
     "Label": {"text": "The game cannot go on", "size": 68}},
    {"name": "Message", "UIRect": {"position": [0, 40], "size": [800, 500]},
     "Label": {"size": 46, "color": "#4a3358", "richText": false}},
    {"name": "TryAgain", "UIRect": {"position": [-215, -350], "size": [400, 150]}, "Image": {"color": "#ffc928"},
     "Button": {},
     "children": [{"name": "Label", "UIRect": {"size": [340, 100]}, "Label": {"text": "Try again", "size": 64}}]},
    {"name": "Close", "UIRect": {"position": [215, -350], "size": [400, 150]}, "Image": {"color": "#5fd84a"},
     "Button": {},
     "children": [{"name": "Label", "UIRect": {"size": [340, 100]}, "Label": {"text": "Close", "size": 64}}]}
  ]
})";

// The text is made valid UTF-8 before it is cut, since an error may quote bytes, such as a file
// name, that are not.
void ShowMessage(const SceneObject& notice, const std::string& message) {
  notice.Find("Message")->GetComponent<Label>()->text = Text::Truncate(Text::ToValidUtf8(message), kLongestMessage);
}

// Both go off during a try, so that a second click can neither start another nor close the game
// halfway.
void SetButtonsUsable(const SceneObject& notice, bool usable) {
  for (const char* name : {"TryAgain", "Close"}) notice.Find(name)->GetComponent<Button>()->SetInteractable(usable);
}

// The parameters are taken by value because the routine goes on after the call that started it has
// returned.
Routine TryAgain(Ref<SceneObject> notice, Application::Retry retry) {
  ShowMessage(*notice, std::string(kTrying));
  SetButtonsUsable(*notice, false);
  // The notice says that it is trying before the try, which may wait some seconds for the file.
  co_await Wait::NextFrame();
  // An empty result means that the try went well; a text is the failure that still stands.
  const std::optional<std::string> failure = retry();
  if (!failure) {
    // The buttons stay off here, as the game is about to end.
    Application::RequestQuit();
    co_return;
  }
  Log::Error(*failure);
  ShowMessage(*notice, *failure);
  SetButtonsUsable(*notice, true);
}

}  // namespace

void ShowFailureNotice(const std::string& message, Application::Retry retry) {
  SceneObject& notice = ObjectTemplate::Define("FailureNotice", kNotice).Instantiate();
  ShowMessage(notice, message);
  notice.Find("Close")->GetComponent<Button>()->clicked.Add(&Application::RequestQuit);

  Button& tryAgain = *notice.Find("TryAgain")->GetComponent<Button>();
  // Nothing can be tried again, so the button is hidden and Close moves from x 215 to the middle.
  if (!retry) {
    tryAgain.Object().SetActive(false);
    UIRect& close = *notice.Find("Close")->GetComponent<UIRect>();
    close.SetAnchoredPosition(kLoneButtonPosition);
    close.SetSize(kLoneButtonSize);
    return;
  }
  // The handler keeps its own retry and gives each routine a copy, so a further click after a
  // failed try still has one.
  tryAgain.clicked.Add([&tryAgain, notice = Ref<SceneObject>(&notice), retry = std::move(retry)] {
    tryAgain.StartRoutine(TryAgain(notice, retry));
  });
}
