#pragma once
// The one modal place of the window: a dimmed layer with a panel (the menu, a picker, a dialog)
// or a full-screen view (the map, the space screen). At most one is open; opening another closes
// it first. Modals lie above the tabs and the bars but under the notices.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/shell.h"

class ModalView;

class ModalHost {
  public:
    // Modals are children of window and are stacked under `under` (the notice column).
    ModalHost(QWidget* window, QWidget* under);

    QWidget* open_modal(const QString& title);
    void open_view(ModalView* view);
    void close_modal();
    QWidget* modal() const { return _modal; }
    void pick(const QString& title, const std::vector<PickOption>& options,
              std::function<void(const QVariant&)> action, const QString& empty_text);
    QWidget* dialog(const QString& title, const QString& body,
                    const std::vector<Shell::DialogButton>& buttons);
    // Fits the open modal to the window after a resize.
    void place();

  private:
    QWidget* _window;
    QWidget* _under;
    QPointer<QWidget> _modal;
};
