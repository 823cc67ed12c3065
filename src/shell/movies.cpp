// Movies, the screen store and the cursor: the shell's side of playing a movie file straight onto
// the window, the copies of the whole screen kept under the screens drawn over the game, and the
// pointer shown while a screen is built.
#include "graphics/movie.h"
#include "menus/tmenuman.h"
#include "platform/window.h"
#include "player/scnplay.h"
#include "shell/main.h"

bool TMainForm::PlayMovieFile(const std::string& path) {
  if (!FBox) return false;
  // The host keeps the client area at 800x600, so it needs no setting here.
  if (!FMovies) FMovies = platform::CreateMovieSource(&Services.clock);  // timed by the frame clock
  FBox->SetMovieSource(FMovies.get());
  FBox->InitDirectDraw(&Services.screen, kClientWidth, kClientHeight);  // its failure shows as no picture
  if (!FBox->OpenMovie(path.c_str())) {
    FBox->ReleaseDirectDraw();
    return false;
  }
  if (FWinMenu) FWinMenu->SetActive(false);
  FBox->RunMovie();
  return true;
}

void TMainForm::FinishMovie() {
  if (FBox) {
    const bool shown = FBox->MovieOpen || (FBox->Movie && FBox->Movie->Output);
    if (FBox->MoviePlaying) FBox->CloseMovie();
    FBox->ReleaseDirectDraw();
    // The movie's last picture would stay on the window: show the screen unit again.
    if (shown && !Destroyed) FormPaint();
  }
  if (FWinMenu) FWinMenu->SetActive(true);
}

void TMainForm::StopMovie() {
  if (FBox) FBox->StopMovie();
}

void TMainForm::UpdateMovie() {
  if (!FBox || !FBox->MoviePlaying) return;
  FBox->UpdateMovie();
  if (!FBox->MoviePlaying) FormPaint();  // the end: the window shows the screen unit again
}

void TMainForm::StoreScreen(bool toFade) {
  TDIBUnit* target = toFade ? (FPlayer ? FPlayer->Fade : nullptr) : FStore;
  if (FBox && target) FBox->DrawUnit(target, nullptr, 0, 0);
}

void TMainForm::RestoreScreen(bool fromFade) {
  TDIBUnit* source = fromFade ? (FPlayer ? FPlayer->Fade : nullptr) : FStore;
  if (FBox && source) FBox->DrawUnit(nullptr, source, 0, 0);  // the whole screen becomes dirty
}

// No picture is ever registered for the custom cursor, so both settings show the arrow.
void TMainForm::ShowBusyCursor() { Services.window.SetCursor(platform::CursorShape::Busy); }

void TMainForm::ShowNormalCursor() {
  Services.window.SetCursor(CursorKind() == 0 ? platform::CursorShape::Custom : platform::CursorShape::Arrow);
}

void TMainForm::SetCustomCursor() {
  if (CursorKind() == 0) Services.window.SetCursor(platform::CursorShape::Custom);
}
