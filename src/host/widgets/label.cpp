/*
 * Lays out text for a rectangle and draws it, with an outline, a shadow and a caret. Two layouts
 * are cached, one for the text as shown and one for measuring, so that measuring in a different
 * box does not throw away the shown one. Each use compares text, style and box, so the fields can
 * be written freely without telling the cache.
 */
#include "host/widgets/label.h"

namespace {

constexpr float kCaretWidth = 4;
// A box made exactly as wide as its text must not wrap it through rounding.
constexpr float kSlack = 1;

// The brightest channel decides, so pure red counts as light and a grey of 0.7 does not.
bool IsLight(Color color) {
  constexpr float kLightFrom = 0.8f;
  return std::max({color.r, color.g, color.b}) >= kLightFrom;
}

}  // namespace

void Label::Describe(Description<Label>& d) {
  d.Base<Graphic>();
  d.Field("text", &Label::text);
  d.Field("size", &Label::size);
  d.Field("align", &Label::align);
  d.Field("verticalAlign", &Label::verticalAlign);
  d.Field("wrap", &Label::wrap);
  d.Field("shrinkToFit", &Label::shrinkToFit);
  d.Field("minSize", &Label::minSize);
  d.Field("lineSpacing", &Label::lineSpacing);
  d.Field("richText", &Label::richText);
  d.Field("outline", &Label::outline);
  d.Field("shadow", &Label::shadow);
  d.Field("outlineColor", &Label::outlineColor);
}

// The reference holds until the next call with other input. The first call builds a layout,
// because callers never pass a negative box and so never match the initial one.
const TextLayout& Label::CachedLayout::For(const std::string& newText, const TextStyle& newStyle, Vector2 newBox) {
  if (text != newText || style != newStyle || box != newBox) {
    *this = {newText, newStyle, newBox, TextLayout(newText, newStyle, newBox)};
  }
  return layout;
}

// Colours, outline and shadow stay out, so animating them does not lay the text out again.
TextStyle Label::Style() const {
  return {size, align, verticalAlign, wrap, shrinkToFit, minSize, lineSpacing, richText};
}

const TextLayout& Label::Layout() const {
  return shown.For(text, Style(), glm::max(UIRect::AreaOf(Object()).size, 0.0f));
}

std::optional<Vector2> Label::CharacterCorner(int index) const {
  if (index < 0 || index >= CharacterCount()) return std::nullopt;
  return UIRect::AreaOf(Object()).position + Layout().Caret(index).position;
}

Vector2 Label::ContentSize(float width) const {
  return measured.For(text, Style(), {std::max(width, 0.0f), TextLayout::kUnbounded}).Size() + kSlack;
}

void Label::Draw(DrawList& list, const Affine& toWorld, const Rect& area) {
  const TextLayout& layout = shown.For(text, Style(), glm::max(area.size, 0.0f));
  const float thickness = outline.value_or(IsLight(color) ? TextPaint::kUsualOutline : 0);
  // The shadow goes when the outline does: dark text with neither set gets no shadow, whatever
  // `shadow` says.
  layout.Draw(list, toWorld, area.position, {color, thickness, thickness > 0 ? shadow : 0, outlineColor}, poses);

  if (!caret) return;
  const Rect bar = layout.CaretBar(*caret, kCaretWidth);
  list.AddRect(toWorld, {area.position + bar.position, bar.size}, color);
}
