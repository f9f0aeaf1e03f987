#pragma once
// PexoHelper's message boxes, which never outgrow the screen: a text that
// fits is shown in the usual message box; a longer one (a window title of a
// megabyte that RequestHandle looks for, a caller's path quoted whole)
// scrolls inside a box that fits the screen's available area, its buttons
// always on the screen. Needs a QApplication.

#include <QDialog>
#include <QRect>

#include "platform/vcl/Dialogs.h"

class QDialogButtonBox;
class QPlainTextEdit;

namespace pexo::helper {

// True when the text, wrapped as a message box wraps it, leaves room for the
// box's buttons within `available` (the screen's available area).
bool FitsInAMessageBox(const std::string& text, const QRect& available);

// The box for a text that does not fit: the text read-only in a scrolling
// field, the request's icon, caption and buttons (the first the default,
// closing answers as the message box would), sized and placed within the
// available area of its screen.
class TLongMessageBox : public QDialog {
    Q_OBJECT

public:
    explicit TLongMessageBox(const platform::vcl::MessageRequest& request, QWidget* parent = nullptr);
    platform::vcl::Answer Answered() const { return answer_; }
    QPlainTextEdit* Text() const { return text_; }
    QDialogButtonBox* ButtonBox() const { return buttons_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitToScreen();

    QPlainTextEdit* text_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    platform::vcl::Answer answer_;
};

// Shows the request in the box its text fits (the dialog service's message
// box, or a TLongMessageBox) and gives back the answer.
platform::vcl::Answer ShowFittedMessage(platform::vcl::DialogService& usual,
                                        const platform::vcl::MessageRequest& request);

}  // namespace pexo::helper
