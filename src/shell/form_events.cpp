// The window's events, handed to the main window's handlers and to the application's hooks.
#include "shell/main.h"

// Each event goes straight to the form or to an optional application hook, with no state kept
// here; only the wheel, deactivation and idle events involve a choice or an order.
void TFormEvents::MouseDown(int button, platform::ShiftState shift, int x, int y) {
  Form.FormMouseDown(button, shift, x, y);
}
void TFormEvents::MouseUp(int button, platform::ShiftState shift, int x, int y) {
  Form.FormMouseUp(button, shift, x, y);
}
void TFormEvents::MouseMove(platform::ShiftState shift, int x, int y) { Form.FormMouseMove(shift, x, y); }

void TFormEvents::MouseWheel(int delta, platform::ShiftState shift, int x, int y) {
  // The wheel event first; left unhandled, it becomes the event of its direction.
  if (Form.FormMouseWheel(shift, delta, x, y)) return;
  // Only the sign counts here: -120 goes down, 120 goes up, and 0 raises neither event.
  if (delta < 0)
    Form.FormMouseWheelDown(shift, x, y);
  else if (delta > 0)
    Form.FormMouseWheelUp(shift, x, y);
}

void TFormEvents::DblClick() { Form.FormDblClick(); }

void TFormEvents::KeyDown(uint16_t key, platform::ShiftState shift) { Form.FormKeyDown(key, shift); }
void TFormEvents::KeyUp(uint16_t key, platform::ShiftState shift) { Form.FormKeyUp(key, shift); }

void TFormEvents::Activate() {
  if (Application.OnActivate) Application.OnActivate();
}

void TFormEvents::Deactivate() {
  // The application's hook runs before the form's own handler, which runs even when no hook is
  // set.
  if (Application.OnDeactivate) Application.OnDeactivate();
  Form.FormDeactivate();
}

// Close does not check this answer itself, unlike TMainForm::Close, which stops on false.
bool TFormEvents::CloseQuery() { return Form.FormCloseQuery(); }
void TFormEvents::Close() { Form.FormClose(); }
void TFormEvents::Paint() { Form.FormPaint(); }

// Without a hook the answer is true.
bool TFormEvents::Idle() { return Application.OnIdle ? Application.OnIdle() : true; }
