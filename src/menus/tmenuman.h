// TMenuMan: a picture menu. Every button, slider, dialog and panel of the game is built from
// the pictures of one picture set; the picture names say which item each picture belongs to
// and in which state it is shown, and every picture carries its own screen position.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDIBBox;
class TDIBUnit;
class TMBF;
class TMenuMan;

// Closures reporting to the menu's owner; each is called only when set. The sender of the
// index events is always null; OnDrawn and OnDestroy receive the menu.
using TMenuIndexEvent = std::function<void(TMenuMan* sender, int32_t index)>;
using TMenuNotifyEvent = std::function<void(TMenuMan* menu)>;

// Which pictures an item has, and whether it is a slider.
enum : uint32_t {
  mkSelected = 0x01,    // S
  mkDisabled = 0x02,    // D
  mkNormal = 0x04,      // N
  mkFocused = 0x08,     // F
  mkOverlay = 0x10,     // O
  mkVertical = 0x20,    // a vertical slider ("SV_", "NV_" ...)
  mkHorizontal = 0x40,  // a horizontal slider ("SH_", "NH_" ...)
};

// Event codes of OnSound.
enum : int32_t {
  msChosen = 0,
  msFocus = 1,
  msLeave = 2,
  msCancel = 3,
};

// The volume of the "click" and "focus" sounds of menus and buttons.
constexpr int kMenuSoundVolume = 50;

// Selection values of OnSelect besides item indexes.
constexpr int32_t kMenuCancelled = 99;  // a right press cancelled the menu
constexpr int32_t kMenuNoItems = 100;   // a left press on a menu without items

// A button or a slider. The pictures belong to the menu's picture set.
struct tagMENUITEM {
  uint8_t Visible = 1;
  uint8_t Enabled = 1;
  uint8_t Focused = 0;   // set by Draw
  uint8_t Selected = 0;  // radio selection, drawn with S
  uint8_t Checked = 0;   // drawn with S
  uint8_t Toggle = 0;    // a click flips Checked
  uint8_t Dirty = 0;     // changed since the last Draw
  TDIBUnit* PicS = nullptr;
  TDIBUnit* PicD = nullptr;
  TDIBUnit* PicN = nullptr;  // its rectangle is the item's hit area
  TDIBUnit* PicF = nullptr;
  TDIBUnit* PicO = nullptr;  // drawn over the focused item
  uint32_t Kind = 0;
  int32_t Index = 0;
  int32_t SliderMin = 0;
  int32_t SliderMax = 0;
  int32_t SliderValue = 0;
  int32_t TrackStart = 0;  // screen y (vertical) or x (horizontal) of the knob's travel
  int32_t TrackEnd = 0;
  int32_t KnobOffset = 0;  // the knob is drawn at TrackStart + KnobOffset
  int32_t LastX = 0;       // where Draw put the item's picture last
  int32_t LastY = 0;
  double Scale = 0;  // pixels per value unit
  int32_t GrabX = 0;
  int32_t GrabY = 0;
  std::string Name;  // the picture name without its prefix
  int32_t ChangeIndex = 0;
};

// A picture drawn only on request ("P_" pictures).
struct tagPARTSITEM {
  TDIBUnit* Picture = nullptr;
  std::string Name;
  int32_t Index = 0;
};

class TMenuMan {
 public:
  explicit TMenuMan(TDIBBox* box);
  ~TMenuMan();
  TMenuMan(const TMenuMan&) = delete;
  TMenuMan& operator=(const TMenuMan&) = delete;

  // Builds the menu from the picture set at the handle's position; the set's loader closes
  // the handle. A set that does not load leaves an empty menu, still active and visible.
  void Load(const std::string& path, int handle);

  void Draw();
  void DrawBackground();
  void DrawPart(const std::string& name);
  void DrawPartOnBackground(const std::string& name);

  // Pointer input (tmenuman_pointer.cpp). Buttons: 0 left, 1 right.
  bool HitTest(int32_t x, int32_t y);
  bool MouseMove(void* sender, uint32_t shift, int32_t x, int32_t y);
  bool MouseDown(void* sender, int32_t button, uint32_t shift, int32_t x, int32_t y);
  bool MouseUp(void* sender, int32_t button, uint32_t shift, int32_t x, int32_t y);

  void SetActive(bool on) { Active = on; }
  void SetVisible(bool on) { Visible = on; }
  void SetLocked(bool on);
  TDIBUnit* GetBackground() const { return Background; }
  void SetBackground(TDIBUnit* unit) { Background = unit; }

  // Item accessors; an index outside the list is ignored and its getter returns 0, false,
  // null or "".
  int32_t ItemCount() const { return int32_t(Items.size()); }
  std::string GetItemName(int32_t i) const;
  int32_t IndexOfItem(const std::string& name) const;
  void SetItemEnabled(int32_t i, bool on);
  bool IsItemEnabled(int32_t i) const;
  void SetItemChecked(int32_t i, bool on);
  bool IsItemChecked(int32_t i) const;
  void SetItemToggle(int32_t i, bool on);
  void SetItemSelected(int32_t i, bool on);
  bool IsItemDirty(int32_t i) const;
  void SetSliderMin(int32_t i, int32_t v);
  void SetSliderMax(int32_t i, int32_t v);
  void SetSliderValue(int32_t i, int32_t v);
  int32_t GetSliderMax(int32_t i) const;
  int32_t GetSliderValue(int32_t i) const;
  TDIBUnit* GetPicture(int32_t i);  // picture i of the set, any prefix
  TDIBUnit* GetNormalPicture(int32_t i) const;
  TDIBUnit* GetFocusPicture(int32_t i) const;
  TDIBUnit* GetPartPicture(int32_t i) const;

  void UpdateSliderTrack(tagMENUITEM* item);
  void UpdateSliderKnob(tagMENUITEM* item);

  // --- data model ---
  std::unique_ptr<TMBF> Set;
  TDIBBox* Box;  // not owned
  std::vector<std::unique_ptr<tagMENUITEM>> Items;
  std::vector<std::unique_ptr<tagPARTSITEM>> Parts;
  TDIBUnit* Background = nullptr;  // not owned
  tagMENUITEM* Dragged = nullptr;  // the slider being dragged
  int32_t GrabX = 0;
  int32_t GrabY = 0;
  uint8_t Active = 0;
  uint8_t Visible = 0;
  uint8_t Locked = 0;
  uint8_t RightClickCancel = 0;
  uint8_t FocusHighlight = 1;
  TMenuIndexEvent OnSelect;
  TMenuIndexEvent OnFocus;
  TMenuIndexEvent OnLeave;
  TMenuIndexEvent OnSliderChange;
  TMenuNotifyEvent OnDrawn;
  TMenuNotifyEvent OnDestroy;
  TMenuIndexEvent OnSound;
  TDIBUnit* DrawTarget = nullptr;  // what lies behind the menu, not owned
  std::string Path;
  int32_t Focus = -1;
  int32_t LastX = 0;
  int32_t LastY = 0;
  std::string LastName;
  std::unique_ptr<TDIBUnit> SavedScreen;  // parked by an owner, freed with the menu

 private:
  void Clear();
  tagMENUITEM* ItemAt(int32_t i) const;
  // Calls a closure on a copy, so that the handler may delete or reload the menu; false when
  // the menu was deleted meanwhile and the caller must not touch it any more.
  template <class F, class... A>
  bool Fire(const F& closure, A... args);

  // Expires when the menu is destroyed; closures are watched through it.
  std::shared_ptr<int> Life = std::make_shared<int>(0);
};

template <class F, class... A>
bool TMenuMan::Fire(const F& closure, A... args) {
  if (!closure) return true;
  std::weak_ptr<int> alive = Life;
  F copy = closure;
  copy(args...);
  return !alive.expired();
}
