#pragma once
// A push button whose face is painted from one BoxStyle per state. Every button starts with the
// same keyboard-key faces (a thick bottom edge that the pressed face loses while its caption drops
// by as much); `UI::accent`, `UI::set_stripe` and `UI::selected` restyle one.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <optional>

#include "kit/box_style.h"
#include "kit/paint_cache.h"

class Button : public QPushButton {
    Q_OBJECT
  public:
    enum State { normal = 0, hover, pressed, disabled, state_count };

    explicit Button(const QString& text = {}, QWidget* parent = nullptr);

    // The keyboard-key face and caption colour every button starts with.
    static BoxStyle theme_face(State s);
    static QColor theme_text(State s);

    void set_face(State state, const BoxStyle& face);
    const BoxStyle& face(State state) const { return _faces[state]; }
    void set_text_color(State state, const QColor& colour);
    QColor text_color(State state) const { return _text[state]; }
    // True once a caller has set its own caption colours (list rows then tint their title).
    bool has_text_override() const { return _text_override; }
    void reset_faces();
    // In pixels, as a layout takes it.
    void set_min_height(int h);
    // Captions the button may show later: it asks for the width of the widest, so that a row
    // laid out for it keeps every caption whole.
    void set_reserve(const QStringList& captions);
    // True when the caption does not fit the face and is cut with an ellipsis.
    bool elided() const;
    // A wrapping button breaks a caption too long for its face over more lines, at word
    // boundaries, and grows to hold them, instead of cutting it.
    void set_wrap(bool on);
    // The width the face leaves for the caption.
    int caption_room() const { return content_rect().width(); }
    State state() const;
    const PaintCache& paint_cache() const { return _cache; }
    // Whether this is the chosen one of a row of alternatives (`UI::selected`); nothing for a
    // button that is not one of such a row. A screen reader hears it as checked or not.
    std::optional<bool> chosen() const { return _chosen; }
    void set_chosen(bool on) { _chosen = on; }
    // What a screen reader says for a button that draws its own words: its name, and the rest of
    // what it shows. Empty by default: the reader then takes the caption, or the button's labels.
    virtual QString spoken_name() const { return {}; }
    virtual QString spoken_description() const { return {}; }

    // The key that presses this button, shown as a small key cap in its top-left corner on the
    // wide layouts (empty: none). The screen that owns the button handles the key; the cap only
    // tells the player.
    void set_key_hint(const QString& key);
    QString key_hint() const { return _key_hint; }
    // What a tooltip says over this button: its name when it shows only an icon, its whole
    // caption when the caption is cut, nothing otherwise.
    virtual QString tip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paint_face(QPainter& p);
    // The ring a button reached by the keyboard wears, over its face, and its key cap.
    void paint_focus(QPainter& p);
    QRect content_rect() const;

    PaintCache _cache;
    BoxStyle _faces[state_count];
    QColor _text[state_count];
    bool _text_override = false;
    int _min_height = 0;
    QStringList _reserve;
    bool _wrap = false;
    int _base_min_height = 0;
    // The height a wrapping caption needs at a width.
    int _wrapped_height(int width) const;
    std::optional<bool> _chosen;
    QString _key_hint;
    void _paint_key_hint(QPainter& p);
};
