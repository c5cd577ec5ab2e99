#pragma once
// What a screen may ask of the window it lives in: a picker, a dialog, a notice, the one modal
// place, and the two full-screen journeys (the planet map and space). Screens hold a Shell& and
// nothing of the window itself, so they can be built and tested without it and never reach up
// into the application.

#include <QString>
#include <QVariant>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/result.h"

class ModalView;
class QWidget;

// One row of a picker: "text" (title line, then dim subtitle lines), the value handed to the
// action, and whether the row can be chosen.
struct PickOption {
    QString text;
    QVariant data = {};
    bool disabled = false;
};

class Shell {
  public:
    // A button under a dialog's text. A destructive one (it loses something for good) is red.
    struct DialogButton {
        QString caption;
        std::function<void()> action;
        bool destructive = false;
    };

    virtual ~Shell() = default;

    // A modal list of options; choosing one closes the modal, then runs the action with its data.
    virtual void pick(const QString& title, const std::vector<PickOption>& options,
                      std::function<void(const QVariant&)> action,
                      const QString& empty_text = QStringLiteral("Nothing available.")) = 0;
    // A modal text with buttons under it; a button closes the dialog, then runs its action.
    virtual QWidget* dialog(const QString& title, const QString& body,
                            const std::vector<DialogButton>& buttons = {}) = 0;
    // A short notice across the top of the screen; an empty message shows nothing.
    virtual void toast(const QString& message) = 0;
    void toast(const std::string& message) { toast(QString::fromStdString(message)); }
    // The notice of an operation's result; a window may colour it by the result's kind.
    virtual void toast(const Result& result) { toast(QString::fromStdString(result.text)); }

    // Opens a generic modal panel and returns the stack under its heading for the caller to fill.
    virtual QWidget* open_modal(const QString& title) = 0;
    // Puts a full-screen view in the modal place (closing the open modal first). Takes ownership.
    virtual void open_view(ModalView* view) = 0;
    virtual void close_modal() = 0;
    // Where the open modal's Close (and the back key) lead: the screen that opened it, made
    // again. Without one they close to the tab beneath. Choosing a row or pressing a dialog's
    // button does what it says instead. A window without modals ignores it.
    virtual void return_to(std::function<void()> /*opener*/) {}
    // The open modal or full-screen view, or null.
    virtual QWidget* modal() const = 0;

    virtual void open_map() = 0;
    // The space screen for a mission, when a launch is possible here; else the reason is toasted.
    virtual void open_space(const std::string& mission_id) = 0;
    // The planet picker that starts a starship flight. A window without one ignores it.
    virtual void pick_planet() {}
    // The Statistics screen in the modal place. A window without one ignores it.
    virtual void open_statistics() {}
};
