#pragma once
// A button of the bottom navigation bar: an icon over a caption that glows amber while its tab is
// on screen.

#include <QPushButton>
#include <QString>

class Icon;
class Label;
class QVariantAnimation;

class NavButton : public QPushButton {
    Q_OBJECT
  public:
    explicit NavButton(QWidget* parent = nullptr);

    void setup(const QString& id, const QString& caption);
    void set_active(bool on);
    bool active() const { return _active; }
    double glow() const { return _glow; }
    QString id() const { return _id; }
    Icon* icon_widget() const { return _icon; }
    Label* label_widget() const { return _label; }

    // The key that shows this tab, drawn small in the top-left corner of a rail's button (empty:
    // none).
    void set_key_hint(const QString& key);
    QString key_hint() const { return _key; }
    // In a rail down the window's left edge the active bar runs down the button's left side
    // instead of across its top.
    void set_rail(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString _id;
    Icon* _icon = nullptr;
    Label* _label = nullptr;
    bool _active = false;
    double _glow = 0;
    QString _key;
    bool _rail = false;
    QVariantAnimation* _anim = nullptr;
};
