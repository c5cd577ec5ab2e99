// The widget kit: colour bands, fonts, rich-text markup, list rows, gauges, faces and icons.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "kit/backdrop.h"
#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "model/db.h"

namespace {

QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

bool near(QRgb a, const QColor& b, int tol = 6) {
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol &&
           std::abs(qBlue(a) - b.blue()) <= tol;
}

}  // namespace

TEST(Kit, QualityBandsStartAtTheirLowerBound) {
    struct Case {
        double q;
        QColor want;
    } cases[] = {
        {1.0, UI::ACCENT},
        {0.85, UI::ACCENT},
        {0.8499, GameLook::QUALITY_PURPLE},
        {0.7, GameLook::QUALITY_PURPLE},
        {0.6999, GameLook::QUALITY_BLUE},
        {0.5, GameLook::QUALITY_BLUE},
        {0.3, UI::GREEN},
        {0.2999, UI::DIM},
        {0.0, UI::DIM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLook::quality_color(c.q), c.want) << "quality " << c.q;
    EXPECT_EQ(GameLook::attr_color(850), UI::ACCENT);
    EXPECT_EQ(GameLook::attr_color(299), UI::DIM);
    EXPECT_EQ(GameLook::attr_color(300), UI::GREEN);
}

TEST(Kit, MaterialAndItemIcons) {
    static const DB db;
    // Radioactive classes are energy classes too; they must still show as atoms.
    ASSERT_TRUE(db.class_is("radioactive", "energy"));
    EXPECT_EQ(GameLook::material_icon(db, "radioactive").first, QStringLiteral("atom"));
    EXPECT_EQ(GameLook::material_icon(db, "energy").first, QStringLiteral("power"));
    const auto none = GameLook::material_icon(db, "no_such_class");
    EXPECT_EQ(none.first, QStringLiteral("ore"));
    EXPECT_EQ(none.second, UI::DIM);
    for (const auto& [id, cls] : db.CLASSES) {
        if (!cls.tool.empty()) {
            EXPECT_TRUE(Icon::known(GameLook::material_icon(db, id).first)) << id;
        }
    }

    struct Case {
        const char* id;
        const char* kind;
        const char* wcls;
        const char* slot;
        const char* icon;
    } cases[] = {
        {"unknown", "", "", "", "stores"},
        {"rifle_x", "weapon", "rifle", "", "rifle"},
        {"knife", "weapon", "", "", "blade"},
        {"helm", "armor", "", "head", "helmet"},
        {"vest", "armor", "", "", "armor"},
        {"circuit_board", "component", "", "", "chip"},
        {"alloy_plate", "component", "", "", "gear"},
        {"stim", "medicine", "", "", "cross"},
        {"odd", "trinket", "", "", "stores"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameLook::item_icon_for(db, c.id, ItemKindValue::from_name(c.kind).value(),
                                          c.wcls, c.slot),
                  QString::fromLatin1(c.icon))
            << c.id;
}

TEST(Kit, ColourArithmetic) {
    const QColor c = UI::hex("804020");
    EXPECT_EQ(UI::darkened(c, 0.5), QColor(0x40, 0x20, 0x10));
    EXPECT_EQ(UI::lightened(QColor(0, 0, 0), 0.5).red(), 128);
    const QColor half = UI::with_alpha(c, 0.5);
    EXPECT_EQ(half.rgb() & 0xffffff, c.rgb() & 0xffffff);
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
    EXPECT_EQ(UI::hex("f0a63a80").alpha(), 0x80);
}

TEST(Kit, FontsComeFromTheBundledFiles) {
    EXPECT_EQ(UI::body_family(), QStringLiteral("Barlow Medium"));
    EXPECT_EQ(UI::bold_family(), QStringLiteral("Barlow SemiBold"));
    EXPECT_EQ(UI::head_family(), QStringLiteral("Chakra Petch SemiBold"));
    // The family must resolve to the file, not to a look-alike substitute.
    EXPECT_EQ(QFontInfo(UI::head_font(30)).family(), UI::head_family());
    EXPECT_EQ(QFontInfo(UI::bold_font(30)).family(), UI::bold_family());
    // Sizes from 26 up are headings.
    EXPECT_EQ(UI::label_font(25).family(), UI::body_family());
    EXPECT_EQ(UI::label_font(26).family(), UI::head_family());
    EXPECT_EQ(UI::lbl(QStringLiteral("x"), 26)->font().family(), UI::head_family());
    EXPECT_EQ(UI::kicker(QStringLiteral("Wilds"))->text(), QStringLiteral("WILDS"));
}

TEST(Kit, DesignUnitsFollowTheScale) {
    // Whatever a case does to the scale, the next test starts at the design size again.
    struct Restore {
        ~Restore() { UI::set_scale(1.0); }
    } restore;
    struct Case {
        double scale, units;
        int px;
    };
    const Case cases[] = {
        {1.0, 64, 64}, {1.5, 10, 15}, {1.5, 7, 11}, {0.5, 3, 2}, {0.75, 1, 1}, {2.0, 0, 0},
    };
    for (const Case& c : cases) {
        UI::set_scale(c.scale);
        EXPECT_EQ(UI::px(c.units), c.px) << c.units << " units at " << c.scale;
    }

    UI::set_scale(1.25);
    for (double bad : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
        UI::set_scale(bad);
        EXPECT_EQ(UI::scale(), 1.25) << "a scale of " << bad << " is ignored";
    }

    // What the kit makes after a change of scale is sized by it.
    UI::set_scale(2.0);
    const std::unique_ptr<Button> button(UI::btn(QStringLiteral("Go")));
    EXPECT_EQ(button->minimumHeight(), 128);
    const std::unique_ptr<Label> label(UI::lbl(QStringLiteral("x"), UI::SMALL));
    EXPECT_EQ(label->font().pixelSize(), 42);
    EXPECT_EQ(Rule().maximumHeight(), 8);
    EXPECT_EQ(UI::_box(UI::PANEL, UI::LINE, 9, 14, 1).margin_left, 28);
}

TEST(Kit, RichTextShowsEverythingButItsOwnMarkupLiterally) {
    struct Case {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"a < b & c > d", "a < b & c > d"},
        {"<i>not italic</i> <script>x</script>", "<i>not italic</i> <script>x</script>"},
        {"[b]bold[/b] text", "bold text"},
        {"[color=#6fd082]green[/color]", "green"},
        {"[color=red]named[/color]", "[color=red]named[/color]"},
        {"[color=#12345]short[/color]", "[color=#12345]short[/color]"},
        {"stray [/b] close", "stray [/b] close"},
        {"&amp; stays &amp;", "&amp; stays &amp;"},
        // Figures set apart by runs of spaces keep them, at the start of a text too.
        {"Units: 36   Sells for 2.28 cr/unit", "Units: 36   Sells for 2.28 cr/unit"},
        {"Quality 30%   Market price 450 cr", "Quality 30%   Market price 450 cr"},
        {"   weights: OQ 50%", "   weights: OQ 50%"},
        {"[b]Artisan[/b]  ·  Ready to train", "Artisan  ·  Ready to train"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        doc.setHtml(UI::rich_text(QString::fromUtf8(c.markup)));
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.plain)) << c.markup;
    }
}

TEST(Kit, RichTextBoldUsesTheSemiBoldFileAndColoursNest) {
    QTextDocument doc;
    doc.setHtml(UI::rich_text(QStringLiteral("[b]A[color=#e0604f]B[/b]C[/color]D")));
    // Character formats of A, B, C and D in order.
    auto fmt_at = [&](int pos) {
        QTextCursor cur(&doc);
        cur.setPosition(pos + 1);
        return cur.charFormat();
    };
    EXPECT_EQ(fmt_at(0).fontFamilies().toStringList().value(0), UI::bold_family());
    EXPECT_EQ(fmt_at(1).fontFamilies().toStringList().value(0), UI::bold_family());
    EXPECT_EQ(fmt_at(1).foreground().color(), UI::RED);
    // Closing the bold span keeps the colour that was opened inside it.
    EXPECT_NE(fmt_at(2).fontFamilies().toStringList().value(0), UI::bold_family());
    EXPECT_EQ(fmt_at(2).foreground().color(), UI::RED);
    EXPECT_NE(fmt_at(3).foreground().color(), UI::RED);
}

TEST(Kit, RowButtonHeightGrowsWithItsSubtitleLines) {
    struct Case {
        const char* text;
        int size;
        int lines;
        int height;
    } cases[] = {
        {"Title only", UI::SMALL, 0, 22 + UI::SMALL + 9},
        {"Title\nsecond\nthird", UI::SMALL, 2, 22 + UI::SMALL + 9 + 2 * (UI::SMALL + 3)},
        {"Big\none", UI::FONT, 1, 22 + UI::FONT + 9 + UI::FONT + 3},
    };
    for (const Case& c : cases) {
        RowButton* b = UI::row_btn(QString::fromUtf8(c.text), {}, c.size);
        EXPECT_EQ(b->subtitle_lines(), c.lines) << c.text;
        EXPECT_EQ(b->minimumHeight(), c.height) << c.text;
        EXPECT_GE(b->sizeHint().height(), c.height) << c.text;
        delete b;
    }
    RowButton* b = UI::row_btn(QStringLiteral("Kessra\nDry world\n[2 harvesters]"));
    EXPECT_EQ(b->title(), QStringLiteral("Kessra"));
    EXPECT_EQ(b->subtitle(), QStringLiteral("Dry world\n[2 harvesters]"));
    delete b;
}

TEST(Kit, ListRowFaceHasItsStripeOnTheLeftAndBevelledCorners) {
    RowButton* b = UI::row_btn(QStringLiteral("Row"), {}, UI::SMALL, UI::RED);
    b->resize(300, 60);
    QImage img = blank(300, 60);
    b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(near(img.pixel(2, 30), UI::RED)) << "5-pixel stripe";
    EXPECT_FALSE(near(img.pixel(8, 30), UI::RED));
    // The top-left corner is cut away by the bevel.
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    EXPECT_GT(qAlpha(img.pixel(150, 30)), 200);
    delete b;
}

namespace {

QImage painted(QWidget& w) {
    QImage img = blank(w.width(), w.height());
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

}  // namespace

TEST(Kit, RepaintsReuseTheirPictureUntilWhatTheyShowChanges) {
    // Kit widgets keep their painting as a picture. A repaint with nothing changed copies it; every
    // change of what they show must reach the screen at once.
    Label label(QStringLiteral("Ore"));
    label.setFont(UI::bold_font(30));
    label.resize(160, 50);
    Button* button = UI::btn(QStringLiteral("Go"));
    button->resize(160, 64);
    RowButton* row = UI::row_btn(QStringLiteral("Ferrite\nOQ 400"));
    row->resize(300, 80);
    Panel panel;
    panel.resize(160, 80);

    BoxStyle red = UI::_box(UI::RED, UI::LINE, 9, 14, 1);
    struct Case {
        const char* change;
        QWidget* widget;
        std::function<void()> apply;
    } cases[] = {
        {"label colour", &label, [&] { label.set_color(UI::GREEN); }},
        {"label text", &label, [&] { label.setText(QStringLiteral("Gas")); }},
        {"label alignment", &label, [&] { label.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"label font", &label, [&] { label.setFont(UI::bold_font(20)); }},
        {"label wrap", &label,
         [&] {
             label.setText(QStringLiteral("Ore and gas"));
             label.set_wrap(true);
         }},
        {"button text", button, [&] { button->setText(QStringLiteral("Stop")); }},
        {"button face", button, [&] { button->set_face(Button::normal, red); }},
        {"button caption colour", button,
         [&] { button->set_text_color(Button::normal, UI::GREEN); }},
        {"button theme again", button, [&] { button->reset_faces(); }},
        {"button disabled", button, [&] { button->setEnabled(false); }},
        {"row text", row, [&] { row->setup(QStringLiteral("Cuprite\nOQ 900"), UI::SMALL); }},
        {"row stripe", row, [&] { UI::set_stripe(row, UI::RED); }},
        {"row disabled", row, [&] { row->setEnabled(false); }},
        {"panel face", &panel, [&] { panel.set_box(red); }},
    };
    for (const Case& c : cases) {
        const QImage before = painted(*c.widget);
        c.apply();
        const QImage after = painted(*c.widget);
        EXPECT_NE(before, after) << c.change;
    }

    const int made = label.paint_cache().made();
    const QImage again = painted(label);
    EXPECT_EQ(painted(label), again);
    EXPECT_EQ(label.paint_cache().made(), made) << "nothing changed, yet the label was drawn anew";
    label.resize(200, 80);
    painted(label);
    EXPECT_EQ(label.paint_cache().made(), made + 1) << "a new size is drawn anew";
    delete button;
    delete row;
}

namespace {

// A sky with a card laid over its middle, as a tab lays its cards over the window's sky.
struct SkyUnderACard {
    explicit SkyUnderACard(bool card) {
        window.resize(360, 640);
        sky = new Backdrop(&window);
        sky->setGeometry(window.rect());
        if (card) {
            face = new Panel(&window);
            face->setGeometry(20, 120, 320, 300);
        }
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
    Backdrop* sky = nullptr;
    Panel* face = nullptr;
};

// What the window shows: a picture drawn again only where the window repainted, as the window's
// own buffer is.
struct Screen : QObject {
    explicit Screen(QWidget& window) : window(window), shown(window.grab().toImage()) {
        window.findChild<Backdrop*>()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !drawing) asked += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    void update() {
        if (asked.isEmpty()) return;
        drawing = true;
        // The region lands where it lies in the window.
        window.render(&shown, asked.boundingRect().topLeft(), asked);
        drawing = false;
        asked = QRegion();
    }
    QWidget& window;
    QImage shown;
    QRegion asked;
    bool drawing = false;
};

int worst_difference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

}  // namespace

TEST(Kit, TheSkyTwinklesWithinALevelOfItsStarsWhereverTheyShow) {
    // A twinkle repaints a star once the change the player can see has reached a level of
    // brightness: behind a card's face, which lets a tenth of the sky through, that is far less
    // often than over the bare sky. Whatever was repainted, what the window shows after four
    // seconds of frames is within a level or two of a sky lit at that moment from scratch, and
    // so is the sky once the card is gone.
    int asked[2] = {0, 0};
    for (const bool card : {false, true}) {
        SCOPED_TRACE(card ? "under a card" : "bare sky");
        SkyUnderACard sky(card);
        Screen screen(sky.window);
        for (int i = 0; i < 240; ++i) {
            const int redraws = sky.sky->redraws();
            sky.sky->advance(1.0 / 60);
            if (sky.sky->redraws() != redraws) asked[card] += sky.sky->stars_redrawn();
            QCoreApplication::processEvents();
            screen.update();
        }
        SkyUnderACard fresh(card);
        fresh.sky->advance(sky.sky->clock());
        EXPECT_LE(worst_difference(screen.shown, fresh.window.grab().toImage()), 2);
        if (card) {
            delete sky.face;
            SkyUnderACard bare(false);
            bare.sky->advance(sky.sky->clock());
            QCoreApplication::processEvents();
            screen.update();
            EXPECT_LE(worst_difference(screen.shown, bare.window.grab().toImage()), 1);
        }
    }
    EXPECT_LT(asked[true], asked[false] * 3 / 4) << "the stars behind the card are repainted less";

    SkyUnderACard sky(true);
    const QRect inside(100, 200, 6, 6), beside(4, 500, 6, 6);
    EXPECT_NEAR(sky.sky->seen_through(inside), 0.1, 1e-3);
    EXPECT_DOUBLE_EQ(sky.sky->seen_through(beside), 1.0);
    // A card fading in or out lets more through than its face says: it veils nothing.
    sky.face->setGraphicsEffect(new QGraphicsOpacityEffect);
    EXPECT_DOUBLE_EQ(sky.sky->seen_through(inside), 1.0);
}

TEST(Kit, ASkyMadeAheadIsTheSkyItsBackdropWouldHaveMade) {
    // The start makes the sky of the save's planet while it waits for the game; the window's
    // first paint takes it only when it is the sky asked for, and either way shows what a sky
    // made at that paint shows.
    const struct {
        const char* what;
        std::optional<QColor> ahead;
    } cases[] = {
        {"the same planet", Backdrop().tint()},
        {"another planet", QColor(0x40, 0x90, 0xd0)},
        {"no planet", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Backdrop::make_ahead(QSize(360, 640), QGuiApplication::primaryScreen()->devicePixelRatio(),
                             [&] { return c.ahead; });
        SkyUnderACard taken(false);
        SkyUnderACard fresh(false);
        EXPECT_EQ(taken.window.grab().toImage(), fresh.window.grab().toImage());
        // Twinkles light the stars of a sky made ahead as those of any other.
        taken.sky->advance(1.3);
        fresh.sky->advance(1.3);
        QCoreApplication::processEvents();
        EXPECT_EQ(taken.window.grab().toImage(), fresh.window.grab().toImage());
    }
}

TEST(Kit, AWrappingLabelKeepsTheRoomOfItsTallestReservedText) {
    Label l(QStringLiteral("Walking 300m..."));
    l.setFont(UI::body_font(UI::SMALL));
    l.set_wrap(true);
    const int one = l.heightForWidth(400);
    l.set_reserve({QStringLiteral("Here: 1.0%\nInside Port Halvek - no harvesters in town.")});
    EXPECT_EQ(l.heightForWidth(400), 2 * one);
    // The shown text counts too when it is the taller.
    l.setText(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(l.heightForWidth(400), 3 * one);
    l.set_reserve({});
    l.setText(QStringLiteral("Walking 300m..."));
    EXPECT_EQ(l.heightForWidth(400), one);
}

namespace {

// A bar of w x h drawn 5 pixels below the top of the picture, so the ceiling marker fits.
QImage bar(double value, double cap, int h, int w = 200) {
    QImage img = blank(w, h + 10);
    QPainter p(&img);
    p.translate(0, 5);
    StatBar::draw(p, w, h, value, cap, UI::TEAL);
    return img;
}

bool any_gold(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (near(img.pixel(x, y), UI::ACCENT, 20) && qAlpha(img.pixel(x, y)) > 200) return true;
    return false;
}

}  // namespace

TEST(Kit, StatBarCeilingBandAndMarker) {
    const QColor trough = UI::hex("0a1018");
    const int y = 5 + 9;  // under the gloss strip, above the tenth marks

    const QImage none = bar(0.3, -1, 16);
    EXPECT_FALSE(any_gold(none)) << "no ceiling: no marker";
    EXPECT_TRUE(near(none.pixel(150, y), trough)) << "no ceiling: no band";

    const QImage at_zero = bar(0.3, 0, 16);
    // The marker's triangle stands over the left edge, above the bar.
    EXPECT_TRUE(near(at_zero.pixel(1, 5 - 3), UI::ACCENT, 20)) << "marker at the left edge";
    EXPECT_TRUE(near(at_zero.pixel(150, y), trough)) << "a zero ceiling has no band";

    const QImage capped = bar(0.3, 0.9, 16);
    EXPECT_FALSE(near(capped.pixel(150, y), trough)) << "band up to the ceiling";
    EXPECT_TRUE(near(capped.pixel(190, y), trough)) << "nothing past the ceiling";
    EXPECT_TRUE(near(capped.pixel(180, 1), UI::ACCENT, 20)) << "marker reaches above the bar";
}

TEST(Kit, StatBarValueIsClampedWhenDrawn) {
    EXPECT_EQ(bar(1.7, -1, 16), bar(1.0, -1, 16));
    EXPECT_EQ(bar(-0.4, -1, 16), bar(0.0, -1, 16));
    EXPECT_NE(bar(0.5, -1, 16), bar(0.0, -1, 16));
}

TEST(Kit, StatBarTenthMarksOnlyFromTwelvePixels) {
    // A tick at x = 100 darkens the bottom of the trough compared with its neighbour.
    auto tick_depth = [](int h) {
        const QImage img = bar(0.0, -1, h);
        const int y = 5 + h - 2;
        return qRed(img.pixel(103, y)) + qGreen(img.pixel(103, y)) + qBlue(img.pixel(103, y)) -
               (qRed(img.pixel(100, y)) + qGreen(img.pixel(100, y)) + qBlue(img.pixel(100, y)));
    };
    EXPECT_GT(tick_depth(12), 3);
    EXPECT_GT(tick_depth(16), 3);
    EXPECT_EQ(tick_depth(11), 0);
}

namespace {

QImage icon_image(const QString& name, int w, int h, const QColor& c = Qt::white) {
    QImage img = blank(w, h);
    QPainter p(&img);
    Icon::paint(p, name, QRectF(0, 0, w, h), c);
    return img;
}

// Ink (summed opacity, in pixels) down one column.
double column_ink(const QImage& img, int x) {
    double s = 0;
    for (int y = 0; y < img.height(); ++y) s += qAlpha(img.pixel(x, y)) / 255.0;
    return s;
}

}  // namespace

TEST(Icons, DrawInTheLargestCentredSquare) {
    // The menu icon's lines run from grid x 4 to 20: in a 40 x 30 widget, pixels 5 + 5 to 5 + 25.
    Icon* icon = Icon::make(QStringLiteral("menu"), Qt::white, 30);
    icon->resize(40, 30);
    QImage img = blank(40, 30);
    icon->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    int first = -1, last = -1;
    for (int x = 0; x < 40; ++x) {
        if (column_ink(img, x) > 0.5) {
            if (first < 0) first = x;
            last = x;
        }
    }
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 29);
    delete icon;
}

TEST(Icons, StrokeNeverThinnerThanOneAndAHalfPixels) {
    // Three lines of width w cross the middle column of the menu icon.
    EXPECT_NEAR(column_ink(icon_image(QStringLiteral("menu"), 12, 12), 6), 3 * 1.5, 0.35);
    EXPECT_NEAR(column_ink(icon_image(QStringLiteral("menu"), 36, 36), 18), 3 * 3.0, 0.35);
    EXPECT_NEAR(column_ink(icon_image(QStringLiteral("menu"), 72, 72), 36), 3 * 6.0, 0.35);
}

TEST(Icons, UnknownNameIsAPlainDisc) {
    // Radius 6 grid units: 12 pixels at 48 pixels.
    const QImage img = icon_image(QStringLiteral("no_such_icon"), 48, 48);
    EXPECT_NEAR(column_ink(img, 24), 24, 1.0);
    EXPECT_EQ(qAlpha(img.pixel(24, 10)), 0);
    EXPECT_EQ(qAlpha(img.pixel(24, 24)), 255);
}

TEST(Icons, EveryNamedIconHasItsOwnFigure) {
    const QImage disc = icon_image(QStringLiteral("no_such_icon"), 48, 48);
    EXPECT_EQ(Icon::names().size(), 54);
    for (const QString& name : Icon::names()) {
        EXPECT_TRUE(Icon::known(name)) << name.toStdString();
        const QImage img = icon_image(name, 48, 48, UI::ACCENT);
        EXPECT_NE(img, disc) << name.toStdString();
        double ink = 0;
        for (int x = 0; x < 48; ++x) ink += column_ink(img, x);
        EXPECT_GT(ink, 40) << name.toStdString() << " draws almost nothing";
    }
}

TEST(Icons, RecolouringRedraws) {
    Icon* icon = Icon::make(QStringLiteral("planet"), UI::DIM, 40);
    icon->resize(40, 40);
    QImage before = blank(40, 40);
    icon->render(&before);
    icon->set_color(UI::ACCENT);
    EXPECT_EQ(icon->color(), UI::ACCENT);
    QImage after = blank(40, 40);
    icon->render(&after);
    EXPECT_TRUE(near(after.pixel(20, 20), UI::ACCENT));
    EXPECT_TRUE(near(before.pixel(20, 20), UI::DIM));
    delete icon;
}
