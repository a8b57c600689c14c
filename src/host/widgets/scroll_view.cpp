/*
 * Moves a content rectangle by finger, wheel or glide, hides the rows that an edge would cut, and
 * can turn such a view into pages. The motion ends in the content's anchored position, which Range
 * bounds and which NormalizedPosition and PositionAt turn into fractions and back. A drag writes
 * it at once and builds up a velocity; without a drag, OnLateFrame lets Coast follow the glide
 * target or else spend that velocity. PageView sizes the content to its pages and, when a drag
 * ends, picks a page from the view's position and velocity and glides there.
 */
#include "host/widgets/scroll_view.h"

#include <algorithm>

#include "base/math.h"
#include "host/draw/draw_list.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/layout.h"

namespace {

// Rates of exponential approach, per second.
constexpr float kFriction = 2.2f;
constexpr float kBrakingPastEnd = 28;
constexpr float kSpring = 14;
constexpr float kVelocitySmoothing = 25;
// In units, and units a second.
constexpr float kCloseEnough = 0.25f;
constexpr float kSlowest = 8;
constexpr float kFlickSpeed = 500;

// The share of a gap or speed left after that time. The shares of successive frames multiply, so
// at rate 14 two frames of 0.05 s leave about 0.25, as one of 0.1 s does.
float Remaining(float rate, float seconds) { return std::exp(-rate * seconds); }

// Lands exactly on the target once close, since Coast compares for equality to end a glide.
Vector2 Approach(Vector2 from, Vector2 to, float seconds) {
  const Vector2 gap = (from - to) * Remaining(kSpring, seconds);
  return glm::length(gap) < kCloseEnough ? to : to + gap;
}

Vector2 Within(const Rect& range, Vector2 position) { return glm::clamp(position, range.Min(), range.Max()); }

// A row that pokes out by less, or a content that overshoots by less, still counts as whole.
constexpr float kRowTolerance = 0.5f;

template <class Layout>
bool IsLaidOutBy(const SceneObject& object) {
  const Layout* layout = object.FindComponent<Layout>();
  return layout && layout->IsEnabled();
}

// Whether the object lays its children out one after another along the axis.
bool StacksAlong(const SceneObject& object, int axis) {
  return IsLaidOutBy<GridLayout>(object) ||
         (axis == 0 ? IsLaidOutBy<RowLayout>(object) : IsLaidOutBy<ColumnLayout>(object));
}

struct Row {
  float start;
  float end;
};

// `toView` takes the group's coordinates to the view's. In a group within the content the first row
// goes with the next, so that a heading never stands alone over the room of its hidden cards.
void CollectRows(const SceneObject& group, const Affine& toView, int axis, bool isNested, std::vector<Row>& rows) {
  const size_t first = rows.size();
  bool startsWithHeading = false;
  for (const SceneObject* child : group.Children()) {
    const LayoutItem* options = child->FindComponent<LayoutItem>();
    if (!child->IsActiveSelf() || !child->FindComponent<UIRect>() || (options && options->ignore)) continue;

    const Affine childToView = toView * child->DrawnLocalMatrix();
    if (StacksAlong(*child, axis)) {
      CollectRows(*child, childToView, axis, true, rows);
      continue;
    }
    const Rect bounds = childToView.Bounds(UIRect::AreaOf(*child));
    // Only a plain child that opens a nested group counts as a heading; after an inner group with
    // rows of its own, none does.
    startsWithHeading |= isNested && rows.size() == first;
    rows.push_back({bounds.Min()[axis], bounds.Max()[axis]});
  }

  if (!startsWithHeading || rows.size() < first + 2) return;
  // A heading at 200 to 240 over a card at 100 to 190 becomes one row from 100 to 240, shown or
  // hidden as a whole.
  rows[first] = {std::min(rows[first].start, rows[first + 1].start), std::max(rows[first].end, rows[first + 1].end)};
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(first) + 1);
}

// The rows of the content, in the view's coordinates.
std::vector<Row> RowsOf(const SceneObject& view, const SceneObject& content, int axis) {
  Affine contentToView;
  for (const SceneObject* inner = &content; inner && inner != &view; inner = inner->Parent()) {
    contentToView = inner->DrawnLocalMatrix() * contentToView;
  }
  std::vector<Row> rows;
  if (StacksAlong(content, axis)) CollectRows(content, contentToView, axis, false, rows);
  return rows;
}

// The further the content is pulled past an end, the less it gives, and never a whole view.
Vector2 Resisted(Vector2 pull, Vector2 viewSize) {
  constexpr float kGive = 0.5f;
  // In a view of 100, a pull of 200 shows as 100 / 2 = 50. The lower bound of 1 keeps an empty
  // view from dividing by zero.
  return pull * kGive / (1.0f + glm::abs(pull) * kGive / glm::max(viewSize, 1.0f));
}

}  // namespace

void ScrollView::Describe(Description<ScrollView>& d) {
  d.Base<SceneComponent>();
  d.Field("content", &ScrollView::content);
  d.Field("horizontal", &ScrollView::horizontal);
  d.Field("vertical", &ScrollView::vertical);
  d.Field("movement", &ScrollView::movement);
  d.Field("inertia", &ScrollView::inertia);
  d.Field("wheelStep", &ScrollView::wheelStep);
  d.Field("hidesCutRows", &ScrollView::hidesCutRows);
  d.Field("moreSprite", &ScrollView::moreSprite);
  d.Field("moreSize", &ScrollView::moreSize);
}

UIRect& ScrollView::Content() const {
  for (const SceneObject* child : Object().Children()) {
    if (!content) content = child->FindComponent<UIRect>();
  }
  if (!content) throw std::runtime_error("The scroll view " + Object().Path() + " has no content");
  return *content;
}

// The maximum puts the content's left or bottom edge on the view's, the minimum its right or top
// edge. In a view from 0 to 100, content 300 long with pivot and anchor at 0 ranges from -200 to
// 0. Smaller content counts as large as the view, which leaves no travel and a single place, set
// by the pivot.
Rect ScrollView::Range() const {
  const UIRect& rect = Content();
  const Rect view = UIRect::AreaOf(*rect.Object().Parent());
  const Vector2 size = glm::max(rect.Size(), view.size);
  const Vector2 anchor = Vector2(rect.PlacedPosition()) - rect.AnchoredPosition();
  const Vector2 travel = size - view.size;
  return {view.position + size * rect.Pivot() - anchor - travel, travel};
}

Vector2 ScrollView::PositionAt(Vector2 normalizedPosition) const {
  const Rect range = Range();
  // Runs backward, since the content moves left or down to show its right or top: in a range from
  // -200 to 0, 0.25 gives -50.
  const Vector2 position = range.Max() - range.size * normalizedPosition;
  // Along an axis on which it neither scrolls nor overflows, the content stays where it was authored.
  const Vector2 now = Content().AnchoredPosition();
  return {horizontal || range.size.x > 0 ? position.x : now.x, vertical || range.size.y > 0 ? position.y : now.y};
}

Vector2 ScrollView::NormalizedPosition() const {
  const Rect range = Range();
  const Vector2 travelled = range.Max() - Content().AnchoredPosition();
  return {range.size.x > 0 ? travelled.x / range.size.x : 0, range.size.y > 0 ? travelled.y / range.size.y : 0};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
  StopMovement();
  // A drag under way goes on from here; without this its next frame would throw the content back.
  draggedPosition = PositionAt(position);
  Content().SetAnchoredPosition(draggedPosition);
}

bool ScrollView::IsAtRest() const {
  if (isDragging || glideTarget || velocity != Vector2{}) return false;
  if (movement == Movement::Unrestricted) return true;

  const Vector2 position = Content().AnchoredPosition();
  // A locked axis is left out: Coast springs nothing back there, so an offset on it would keep the
  // view from coming to rest.
  const Vector2 past = glm::abs(position - Within(Range(), position)) * FreeAxes();
  return past.x <= kRowTolerance && past.y <= kRowTolerance;
}

void ScrollView::AffectBelow(ShownObject& shown) const {
  if (!hidesCutRows || !shown.clip || !IsAtRest()) return;

  for (int axis : {0, 1}) {
    if (FreeAxes()[axis] == 0) continue;
    const Rect box = shown.toCanvas.Bounds(WholeRowsArea(axis));
    const Vector2 min = glm::max(shown.clip->Min(), box.Min());
    shown.clip = Rect{min, glm::max(glm::min(shown.clip->Max(), box.Max()) - min, 0.0f)};
  }
}

Rect ScrollView::WholeRowsArea(int axis) const {
  const Rect view = UIRect::AreaOf(Object());
  const std::vector<Row> rows = RowsOf(Object(), Content().Object(), axis);

  float start = view.Min()[axis];
  float end = view.Max()[axis];
  const float length = end - start;
  // With a view from 0 to 300 and rows at -40 to 60, 70 to 280 and 290 to 390, the area runs from
  // 60 to 290.
  for (const Row& row : rows) {
    // What cannot be seen whole is not hidden for it.
    if (row.end - row.start > length + kRowTolerance) continue;
    if (row.start < view.Min()[axis] - kRowTolerance && row.end > view.Min()[axis]) start = std::max(start, row.end);
    if (row.end > view.Max()[axis] + kRowTolerance && row.start < view.Max()[axis]) end = std::min(end, row.start);
  }

  Rect area = view;
  area.position[axis] = start;
  // Overlapping rows cut at both edges can put the end before the start; the area is then empty.
  area.size[axis] = std::max(end - start, 0.0f);
  return area;
}

bool ScrollView::ShowsMore() const { return moreSprite && vertical && hidesCutRows && IsAtRest() && GoesOnBelow(); }

bool ScrollView::GoesOnBelow() const {
  const float bottom = UIRect::AreaOf(Object()).Min().y;
  return std::ranges::any_of(RowsOf(Object(), Content().Object(), 1),
                             [bottom](const Row& row) { return row.start < bottom - kRowTolerance; });
}

// Under the content, which the hidden rows leave clear there.
void ScrollView::Draw(DrawList& list, const Affine& toWorld, const Rect& area) {
  if (!ShowsMore()) return;
  const Rect box{{area.position.x + (area.size.x - moreSize) / 2, area.Min().y}, {moreSize, moreSize}};
  list.AddSprite(moreSprite, toWorld, box, Paint(Color::White()), DrawList::kWhole);
}

void ScrollView::GlideTo(Vector2 normalizedPosition) {
  velocity = {};
  // Kept as a fraction and turned into a position in each frame, so the glide still ends in the
  // right place if the content or the view changes size.
  glideTarget = normalizedPosition;
}

void ScrollView::StopMovement() {
  velocity = {};
  glideTarget.reset();
}

bool ScrollView::TakesDrag(Vector2 direction) const {
  const int axis = std::abs(direction.x) > std::abs(direction.y) ? 0 : 1;
  // Content that cannot move leaves the drag to a view around this one.
  if (movement == Movement::Clamped && Range().size[axis] <= 0) return false;
  return axis == 0 ? horizontal : vertical;
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  StopMovement();
  isDragging = true;
  draggedPosition = Content().AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!isDragging) return;
  const Vector2 move = Canvas::ToScreen(Object()).Inverse().Direction(event.delta) * FreeAxes();
  if (const float seconds = Time::UnscaledDelta(); seconds > 0) {
    // A resting finger reports no movement, so the velocity fades before a late release and the
    // content is not flung.
    velocity = Lerp(move / seconds, velocity, Remaining(kVelocitySmoothing, seconds));
  }

  draggedPosition += move;
  const Vector2 pull = (draggedPosition - Within(Range(), draggedPosition)) * FreeAxes();
  // Clamped content forgets the excess, so it follows at once when the finger turns back. Elastic
  // content keeps it and shows less: dragged 200 past the end of a view of 100, it is held back by
  // 150 and stands at 50.
  if (movement == Movement::Clamped) draggedPosition -= pull;
  const Vector2 heldBack = pull - Resisted(pull, UIRect::AreaOf(Object()).size);
  Content().SetAnchoredPosition(movement == Movement::Elastic ? draggedPosition - heldBack : draggedPosition);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  if (!std::exchange(isDragging, false)) return;
  // Raised before the velocity is cleared, because PageView::Snap reads it to tell a flick.
  dragEnded.Raise();
  if (!inertia) velocity = {};
}

bool ScrollView::OnWheel(Vector2 notches) {
  if (wheelStep == 0 || isDragging) return false;
  // An ordinary wheel also moves a row.
  if (!vertical && notches.x == 0) notches = {-notches.y, 0};
  const Vector2 travel = Range().size * FreeAxes();
  if (travel * notches == Vector2{}) return false;

  // Starts from the pending target, so quick notches add up: over a travel of 800 with a step of
  // 160, two notches of -1 lead from 1 to 0.6. At an end the turn is still taken.
  Vector2 target = glideTarget.value_or(NormalizedPosition());
  for (int axis : {0, 1}) {
    if (travel[axis] > 0) target[axis] = Clamp01(target[axis] + notches[axis] * wheelStep / travel[axis]);
  }
  GlideTo(target);
  return true;
}

void ScrollView::OnDisable() {
  isDragging = false;
  StopMovement();
}

void ScrollView::OnLateFrame() {
  if (!isDragging) Coast(Time::UnscaledDelta());
  const Vector2 position = NormalizedPosition();
  // Empty before the first frame, so the first position is reported too.
  if (std::exchange(reportedPosition, position) != position) valueChanged.Raise(position);
}

void ScrollView::Coast(float seconds) {
  Vector2 position = Content().AnchoredPosition();
  if (glideTarget) {
    const Vector2 target = PositionAt(*glideTarget);
    position = Approach(position, target, seconds);
    if (position == target) glideTarget.reset();
    return Content().SetAnchoredPosition(position);
  }

  position += velocity * seconds;
  const Vector2 resting = movement == Movement::Unrestricted ? position : Within(Range(), position);
  const Vector2 sprung = movement == Movement::Clamped ? resting : Approach(position, resting, seconds);
  for (int axis : {0, 1}) {
    if (FreeAxes()[axis] == 0) continue;
    // Compared before the spring moves the position, or clamped content would seem within its ends
    // and keep its speed under the weaker friction. In 0.1 s, braking leaves about 6% of the speed
    // and friction 80%.
    velocity[axis] *= Remaining(position[axis] == resting[axis] ? kFriction : kBrakingPastEnd, seconds);
    position[axis] = sprung[axis];
  }
  // Decay alone does not reach zero, and the view would go on counting as in motion.
  if (glm::length(velocity) < kSlowest) velocity = {};
  Content().SetAnchoredPosition(position);
}

void PageView::Describe(Description<PageView>& d) {
  d.Base<SceneComponent>();
  d.Field("currentPage", &PageView::currentPage);
}

// Apply comes first, since the scroll range that turns a page into a position depends on the size
// it gives the content.
void PageView::Initialize() {
  Apply();
  currentPage = ClampToPages(currentPage);
  View().SetNormalizedPosition(PositionOf(currentPage));
}

std::vector<SceneObject*> PageView::Pages() const {
  std::vector<SceneObject*> pages = View().Content().Object().Children();
  std::erase_if(pages, [](const SceneObject* page) { return !page->IsActiveSelf(); });
  return pages;
}

void PageView::GoToPage(int index) {
  // May be out of range until Initialize clamps it, before the event goes out.
  currentPage = index;
  Initialize();
  pageChanged.Raise(currentPage);
}

void PageView::ChangePage(int index) {
  currentPage = ClampToPages(index);
  View().GlideTo(PositionOf(currentPage));
  pageChanged.Raise(currentPage);
}

void PageView::OnCreate() {
  ScrollView& view = View();
  view.horizontal = true;
  view.vertical = false;
  view.inertia = false;
  view.wheelStep = 0;
  view.dragEnded.Add(this, &PageView::Snap);
}

void PageView::OnEnable() {
  LayoutController::OnEnable();
  Initialize();
}

void PageView::Apply() {
  UIRect& content = View().Content();
  const Vector2 pageSize = UIRect::AreaOf(*content.Object().Parent()).size;
  const std::vector<SceneObject*> pages = Pages();
  const Vector2 rowSize{pageSize.x * static_cast<float>(pages.size()), pageSize.y};
  // Taken before the size is set. A layout that leaves the size as it was does not touch the
  // position, so it does not break off a slide.
  const bool isResized = content.SizeDelta() != rowSize;

  content.SetAnchors({0, 0.5f}, {0, 0.5f});
  content.SetPivot({0, 0.5f});
  content.SetSizeDelta(rowSize);
  Vector2 corner = content.Area().position;
  for (SceneObject* page : pages) {
    UIRect::Of(*page).Cover({corner, pageSize});
    corner.x += pageSize.x;
  }
  if (isResized) View().SetNormalizedPosition(PositionOf(ClampToPages(currentPage)));
}

// A flick turns to the next page that way, however short it was; otherwise the nearest page wins.
void PageView::Snap() {
  const float position = View().NormalizedPosition().x * static_cast<float>(std::ssize(Pages()) - 1);
  const float speed = View().Velocity().x;
  int page = RoundToInt(position);
  // Content that moves left has a negative speed and shows later pages. From 1.2, a flick left
  // goes to page 2 and one right to page 1; a slow release goes to page 1.
  if (std::abs(speed) > kFlickSpeed) page = speed < 0 ? CeilToInt(position) : FloorToInt(position);

  if (ClampToPages(page) != currentPage) return ChangePage(page);
  View().GlideTo(PositionOf(currentPage));
}

ScrollView& PageView::View() const { return *GetComponent<ScrollView>(); }

// The lower bound is applied last, so that without pages the result is 0 and not -1.
int PageView::ClampToPages(int index) const { return std::max(0, std::min<int>(index, std::ssize(Pages()) - 1)); }

// The last page lies at 1: of three pages, page 1 lies at 0.5.
Vector2 PageView::PositionOf(int index) const {
  return {InverseLerp(0, static_cast<float>(std::ssize(Pages()) - 1), static_cast<float>(index)), 0};
}
