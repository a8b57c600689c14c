#include "app/failure_notice.h"

#include "base/text.h"
#include "host/host.h"
#include "host/scene/object_template.h"
#include "host/widgets/controls.h"
#include "host/widgets/label.h"

namespace {

// The log has the whole of it.
constexpr size_t kLongestMessage = 600;

constexpr std::string_view kNotice = R"({
  "Canvas": {},
  "children": [
    {"name": "Box", "UIRect": {"size": [920, 1000]}, "Image": {"color": "#fff1d6"}},
    {"name": "Ribbon", "UIRect": {"position": [0, 420], "size": [920, 160]}, "Image": {"color": "#3fa7f5"}},
    {"name": "Title", "UIRect": {"position": [0, 420], "size": [800, 100]},
     "Label": {"text": "The game cannot go on", "size": 68}},
    {"name": "Message", "UIRect": {"position": [0, 40], "size": [800, 500]},
     "Label": {"size": 46, "color": "#4a3358", "richText": false}},
    {"name": "Close", "UIRect": {"position": [0, -350], "size": [480, 150]}, "Image": {"color": "#5fd84a"}, "Button": {},
     "children": [{"name": "Label", "UIRect": {"size": [400, 100]}, "Label": {"text": "Close", "size": 68}}]}
  ]
})";

}  // namespace

void ShowFailureNotice(const std::string& message) {
  SceneObject& notice = ObjectTemplate::Define("FailureNotice", kNotice).Instantiate();
  notice.Find("Message")->GetComponent<Label>()->text = Text::Truncate(Text::ToValidUtf8(message), kLongestMessage);
  notice.Find("Close")->GetComponent<Button>()->clicked.Add(&Application::RequestQuit);
}
