#pragma once
// The one modal place of the window: a dimmed layer with a panel (the menu, a picker, a dialog)
// or a full-screen view (the map, the space screen). At most one is open; opening another closes
// it first. Modals lie above the tabs and the bars but under the notices. The dimming covers the
// whole window; the panel and a full-screen view keep to the game's portrait column.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/shell.h"

class ModalView;
class QScrollArea;

class ModalHost {
  public:
    // Modals are children of window and are stacked under `under` (the notice column).
    ModalHost(QWidget* window, QWidget* under);

    QWidget* open_modal(const QString& title);
    void open_view(ModalView* view);
    void close_modal();
    // What Close and the back key lead back to while the open modal stays (Shell::return_to).
    void set_back(std::function<void()> back);
    // Close, or the back key: closes the open modal and opens what it leads back to, if anything.
    void go_back();
    QWidget* modal() const { return _modal; }
    void pick(const QString& title, const std::vector<PickOption>& options,
              std::function<void(const QVariant&)> action, const QString& empty_text);
    QWidget* dialog(const QString& title, const QString& body,
                    const std::vector<Shell::DialogButton>& buttons);
    // Fits the open modal to the window and its column after a resize.
    void place(const QRect& column);
    // How to make the open modal again, for a change of scale: its sizes were taken at the old
    // one. A modal opened without one keeps its sizes and is only fitted to the new column.
    void set_reopen(std::function<void()> reopen);
    // After a change of scale: makes the open modal again where it can, else fits it.
    void rescale(const QRect& column);
    // The lower edge of the open panel's face in window coordinates, or -1 without a panel.
    int panel_bottom() const;
    // Called whenever a modal opens or closes.
    std::function<void()> on_change;

  private:
    // A modal takes the focus as it opens, so that a key can never reach the screen behind it: a
    // player who was walking the controls by keyboard lands on its first control, anyone else
    // leaves the focus with the window. Closing gives the focus back to where it was.
    void _take_focus(QWidget* modal);
    void _give_back_focus(QWidget* modal);
    // Remembers how to make a picker or a dialog again, keeping the place in its list.
    void _keep_place(QWidget* list, std::function<void()> make_again);
    void _restore_scroll(double offset);

    QWidget* _window;
    QWidget* _under;
    QPointer<QWidget> _modal;
    QPointer<QWidget> _focus_before;
    QRect _column;
    std::function<void()> _reopen;
    std::function<void()> _back;
    // Set while a modal is made again, which comes up without its entry animation.
    bool _quiet = false;
    QPointer<QScrollArea> _scroll;
    double _scroll_scale = 1.0;
};
