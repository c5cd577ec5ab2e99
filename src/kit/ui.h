#pragma once
// The widget kit: palette, fonts, the bevelled faces and one factory per widget. Every screen of
// the game is built from these, so the whole game keeps one look.

#include <QColor>
#include <QFont>
#include <QPixmapCache>
#include <QPolygonF>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

class DB;
class QPainter;
class QScrollArea;
class StatBar;

// One rectangle style for every panel, card and button face: a fill, a border with its own width
// per edge, corners cut by a straight 45-degree bevel, inner margins and an optional soft shadow.
struct BoxStyle {
    QColor fill = QColor(0, 0, 0, 0);
    QColor border = QColor(0, 0, 0, 0);
    double corner = 10;
    int margin_left = 12, margin_top = 7, margin_right = 12, margin_bottom = 7;
    int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
    QColor shadow_color = QColor(0, 0, 0, 0);
    int shadow_size = 0;

    BoxStyle& borders(int left, int top, int right, int bottom);
    BoxStyle& margins(int left, int top, int right, int bottom);
    BoxStyle& shadow(QColor colour, int size);
};

// A widget's own painting kept as a picture, so that a repaint which finds nothing changed (a star
// twinkling behind it, a neighbour redrawing) is one copy rather than laying out text and filling
// bevelled shapes again. The pictures live in QPixmapCache, which bounds what they all take
// together; one that was dropped is simply drawn again. The owner clears it whenever anything it
// draws changes other than the size, the pixel ratio, the look number and the text it is handed.
class PaintCache {
  public:
    PaintCache() = default;
    PaintCache(const PaintCache&) = delete;
    PaintCache& operator=(const PaintCache&) = delete;
    ~PaintCache() { clear(); }

    void clear();
    // Draws the picture made for this size, look and text, making it first with draw (which
    // paints in widget coordinates) when there is none.
    void paint(QPainter& p, const QWidget* w, int look, const QString& text,
               const std::function<void(QPainter&)>& draw);
    // How many times a picture was made, for the tests.
    int made() const { return _made; }

  private:
    QPixmapCache::Key _key;
    QSize _size;
    qreal _dpr = 0;
    int _look = -1;
    QString _text;
    int _made = 0;
};

// A push button whose face is painted from one BoxStyle per state. The theme gives every button the
// same keyboard-key faces; `UI::accent`, `UI::set_stripe` and `UI::selected` restyle one.
class Button : public QPushButton {
    Q_OBJECT
  public:
    enum State { Normal = 0, Hover, Pressed, Disabled, StateCount };

    explicit Button(const QString& text = {}, QWidget* parent = nullptr);

    void set_face(State state, const BoxStyle& face);
    const BoxStyle& face(State state) const { return _faces[state]; }
    void set_text_color(State state, const QColor& colour);
    QColor text_color(State state) const { return _text[state]; }
    // True once a caller has set its own caption colours (list rows then tint their title).
    bool has_text_override() const { return _text_override; }
    void reset_faces();
    void set_min_height(int h);
    State state() const;
    const PaintCache& paint_cache() const { return _cache; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* e) override;
    void paint_face(QPainter& p);
    QRect content_rect() const;

    PaintCache _cache;
    BoxStyle _faces[StateCount];
    QColor _text[StateCount];
    bool _text_override = false;
    int _min_height = 0;
};

// A full-width list row: a bold title line over a dim subtitle, both cut with an ellipsis.
class RowButton : public Button {
    Q_OBJECT
  public:
    explicit RowButton(QWidget* parent = nullptr);
    void setup(const QString& text, int size);
    QString title() const { return _title; }
    QString subtitle() const { return _subtitle; }
    int subtitle_lines() const { return _lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void _paint_content(QPainter& p);

    QString _title, _subtitle;
    int _size = 21;
    int _lines = 0;
};

// The amber divider under headings: a fading dashed line with a solid stub at its left end.
class Rule : public QWidget {
    Q_OBJECT
  public:
    explicit Rule(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A painted panel holding a vertical stack; its layout margins follow its face.
class Panel : public QWidget {
    Q_OBJECT
  public:
    explicit Panel(QWidget* parent = nullptr);
    void set_box(const BoxStyle& box);
    const BoxStyle& box() const { return _box; }
    // The rectangle the face is drawn in: the widget less the room kept for the shadow.
    QRect face_rect() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    BoxStyle _box;
    PaintCache _cache;
};

// A text label that cuts its text with an ellipsis when it does not fit, or, when wrapping, breaks
// at word boundaries and breaks a single over-long word too (QLabel does neither).
class Label : public QWidget {
    Q_OBJECT
  public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return _text; }
    void set_color(const QColor& colour);
    QColor color() const { return _color; }
    void set_wrap(bool on);
    bool wrap() const { return _wrap; }
    void setAlignment(Qt::Alignment a);
    Qt::Alignment alignment() const { return _align; }
    // Texts the label may show next: a wrapping label keeps the height the tallest of them needs
    // at its width, so that changing between them does not move what lies below it.
    void set_reserve(const QStringList& texts);
    const QStringList& reserve() const { return _reserve; }
    const PaintCache& paint_cache() const { return _cache; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return _wrap; }
    int heightForWidth(int w) const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

  private:
    int _wrapped_height(int w) const;

    QString _text;
    QStringList _reserve;
    PaintCache _cache;
    // The heights last asked for two widths (the size hint's and the layout's): layouts ask the
    // same questions many times, and each answer lays the text out.
    mutable int _hfw_width[2] = {-1, -1};
    mutable int _hfw_height[2] = {0, 0};
    void _forget_heights() { _hfw_width[0] = _hfw_width[1] = -1; }
    QColor _color;
    bool _wrap = false;
    Qt::Alignment _align = Qt::AlignLeft | Qt::AlignVCenter;
};

class UI {
  public:
    UI() = delete;
    using RowButton = ::RowButton;
    using Rule = ::Rule;

    // Palette.
    static inline const QColor BG{0x07, 0x0b, 0x12};
    static inline const QColor PANEL{0x0e, 0x15, 0x20};
    static inline const QColor PANEL2{0x15, 0x21, 0x31};
    static inline const QColor LINE{0x24, 0x36, 0x4c};
    static inline const QColor ACCENT{0xf0, 0xa6, 0x3a};
    static inline const QColor TEAL{0x3f, 0xd0, 0xc0};
    static inline const QColor TEXT{0xe4, 0xec, 0xf4};
    static inline const QColor DIM{0x81, 0x91, 0xa7};
    static inline const QColor RED{0xe0, 0x60, 0x4f};
    static inline const QColor GREEN{0x6f, 0xd0, 0x82};
    // Fixed hues shared by several screens.
    static inline const QColor CYAN{0x4f, 0xd1, 0xe8};
    static inline const QColor VIOLET{0xc7, 0x8c, 0xf0};
    static inline const QColor ORANGE{0xf0, 0x7a, 0x3a};
    static inline const QColor QUALITY_PURPLE{0xbb, 0x8c, 0xf0};
    static inline const QColor QUALITY_BLUE{0x5e, 0xae, 0xf0};
    static inline const QColor ARMOR_BLUE{0x6c, 0x9c, 0xf0};
    static inline const QColor FOOD_ORANGE{0xe0, 0x8a, 0x4a};
    static inline const QColor CLEAR{0, 0, 0, 0};

    static constexpr int FONT = 24;
    static constexpr int SMALL = 21;
    static constexpr int TINY = 18;

    // Colour arithmetic shared by everything that draws.
    static QColor hex(const char* rrggbb);
    static QColor darkened(const QColor& c, double k);
    static QColor lightened(const QColor& c, double k);
    static QColor with_alpha(const QColor& c, double a);
    static QColor blend(const QColor& a, const QColor& b, double k);
    static QString hex_name(const QColor& c);

    // Fonts, loaded from the bundled files the first time any is asked for.
    static void _load_fonts();
    static QFont body_font(int px = FONT);
    static QFont bold_font(int px = FONT);
    static QFont head_font(int px = FONT);
    static QString body_family();
    static QString bold_family();
    static QString head_family();
    // The font a label of this size uses: sizes of 26 and up switch to the heading face.
    static QFont label_font(int px);

    // Faces.
    static BoxStyle _box(const QColor& fill, const QColor& border = CLEAR, double corner = 10,
                         int margin = 12, int width = 0);
    static BoxStyle _btn_box(const QColor& fill, const QColor& border, bool pressed);
    static void paint_box(QPainter& p, const QRectF& r, const BoxStyle& box);
    // The bevelled outline of a box (all four corners cut).
    static QPolygonF bevel_rect(const QRectF& r, double corner);
    static BoxStyle theme_face(Button::State s);
    static QColor theme_text(Button::State s);
    static void make_theme(QWidget* root);

    // "[b]…[/b]" and "[color=#rrggbb]…[/color]" markup to Qt rich text; everything else escaped.
    static QString rich_text(const QString& markup);
    static QWidget* rich_label(const QString& markup);

    // Factories.
    static Label* lbl(const QString& text, int size = FONT, const QColor& colour = TEXT,
                      bool wrap = false);
    static Label* kicker(const QString& text, const QColor& colour = DIM);
    static Button* btn(const QString& text, std::function<void()> action = {}, int size = FONT,
                       int min_height = 64);
    static RowButton* row_btn(const QString& text, std::function<void()> action = {},
                              int size = SMALL, const QColor& stripe = LINE);
    static void set_stripe(Button* b, const QColor& stripe, const QColor& face = PANEL2);
    static Button* accent(Button* b, const QColor& colour = ACCENT);
    static Button* selected(Button* b, bool on);
    static QWidget* hbox(QWidget* parent = nullptr, int spacing = 10);
    static QWidget* vbox(QWidget* parent = nullptr, int spacing = 10);
    static Panel* card(QWidget* parent, const QColor& tint = CLEAR);
    static QWidget* scroll(QWidget* parent);
    // The scrolling area that holds a stack made by `scroll`, or null.
    static QScrollArea* scroll_area_of(QWidget* inner);
    static QWidget* spacer(QWidget* parent, int height = 8);
    static QWidget* expand(QWidget* w);
    static QWidget* header(QWidget* parent, const QString& text, const QString& subtitle = {});
    static StatBar* stat_bar(double value, double cap = -1, const QColor& colour = TEAL,
                             int height = 16);

    static QColor quality_color(double q);
    static QColor attr_color(int v);
    static QColor kind_color(const std::string& kind);
    // The icon and colour of a resource class, by the first family it belongs to.
    static std::pair<QString, QColor> material_icon(const DB& db, const std::string& cls);
    // The icon of an item, from what its schematic makes: its kind, and for weapons the weapon
    // class, for armour the slot. An empty kind means the schematic is not in the catalogue.
    static QString item_icon_for(const DB& db, const std::string& schematic_id,
                                 const std::string& kind, const std::string& weapon_cls = {},
                                 const std::string& armor_slot = {});

    // Appends w to the layout of parent (a stack made by the kit) and hands it back.
    template <class W>
    static W* add(QWidget* parent, W* w, int stretch = 0) {
        _append(parent, w, stretch);
        return w;
    }
    // Removes and discards every child of a stack. Widgets go by deleteLater, so a button may
    // clear the very stack it sits in from its own handler.
    static void clear(QWidget* stack);

  private:
    static void _append(QWidget* parent, QWidget* w, int stretch);
};
