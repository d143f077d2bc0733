// SPDX-License-Identifier: MIT
// The end of the program when another client destroys its window on X11.
#pragma once

#include <QAbstractNativeEventFilter>

class QWidget;

namespace skeinwell {

// While one lives, the X server's word that the window has been destroyed (another client's
// XDestroyWindow, as `xdotool windowclose` sends) ends the message loop with status 0, as a
// close does: without its window the program would run on for ever, unseen. Qt itself takes no
// notice of it. A destruction that a client only claims (a sent event) is not believed. Does
// nothing on other platforms. Install it once the window is shown.
class TQuitWhenDestroyed : public QAbstractNativeEventFilter {
  public:
    explicit TQuitWhenDestroyed(const QWidget& window);
    ~TQuitWhenDestroyed() override;
    TQuitWhenDestroyed(const TQuitWhenDestroyed&) = delete;
    TQuitWhenDestroyed& operator=(const TQuitWhenDestroyed&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    const QWidget& Window;
};

} // namespace skeinwell
