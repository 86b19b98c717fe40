// The picture-in-picture window's seek bar: a translucent track with the
// played part in colour and, on hover and while dragged, a round thumb.
// Its hit area leaves out 8 px at each end and 4 px at the bottom.
//
// Lives on the UI thread; owned by the window's view tree.
#ifndef BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_SEEKER_H_
#define BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_SEEKER_H_

#include "ui/gfx/animation/animation.h"
#include "ui/views/view.h"

class Seeker : public views::View, public gfx::AnimationDelegate {
  METADATA_HEADER(Seeker, views::View)

 public:
  enum class ChangeReason { kByUser, kByApi };

  class Listener {
   public:
    virtual void SliderValueChanged(Seeker* seeker, double value, double old_value,
                                    ChangeReason reason) = 0;
    virtual void SliderDragStarted(Seeker* seeker) = 0;
    virtual void SliderDragEnded(Seeker* seeker) = 0;

   protected:
    virtual ~Listener() = default;
  };

  static constexpr SkColor kTrackColor = 0x66FFFFFF;
  static constexpr SkColor kProgressColor = 0xFF3F39E8;

  explicit Seeker(Listener* listener);
  ~Seeker() override;

  double GetValue() const { return value_; }
  void SetValue(double value);  // by the program
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  // Whether `point` (in this view) reaches the seek bar.
  bool HitTestPoint(const gfx::Point& point) const;
  bool IsThumbAnimating() const { return thumb_animation_.is_animating(); }

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;
  // gfx::AnimationDelegate:
  void AnimationProgressed(const gfx::Animation* animation) override;

 protected:
  gfx::Size CalculatePreferredSize() const override { return {12, 12}; }
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  void SetValueByUser(const gfx::Point& point);

  Listener* const listener_;
  double value_ = 0;
  bool pressed_ = false;
  bool hovered_ = false;
  gfx::SlideAnimation thumb_animation_{this};
};

#endif  // BROWSER_UI_VIEWS_PICTURE_IN_PICTURE_SEEKER_H_
