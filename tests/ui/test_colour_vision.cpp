// The colours that carry meaning, seen as red-blind (protanopia), green-blind (deuteranopia) and
// blue-blind (tritanopia) players see them: each deficiency is simulated with the full-severity
// matrices of Machado, Oliveira and Fernandes (2009) on linear RGB, and two colours count as told
// apart when they lie at least MIN_DE units apart in CIEDE2000. With the colour-blind palette every
// such pair stays apart for every kind of sight; with the standard one the pairs that meet are
// those a word or a mark stands beside (a quality's number, a danger's word, a notice's mark).

#include <QDir>
#include <QHash>
#include <QImage>
#include <QTest>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/notices.h"
#include "kit/game_look.h"
#include "kit/icon.h"
#include "kit/ui.h"
#include "screens/hunt_widgets.h"
#include "ui_fixture.h"

namespace {

constexpr double MIN_DE = 12.0;

enum class Sight { normal, protan, deutan, tritan };
const char* sight_name(Sight s) {
    const char* n[] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
    return n[int(s)];
}
constexpr std::array<Sight, 4> SIGHTS = {Sight::normal, Sight::protan, Sight::deutan,
                                         Sight::tritan};

double to_linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double to_srgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

QColor simulate(const QColor& c, Sight s) {
    static const double M[4][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                      {{0.152286, 1.052583, -0.204868},
                                       {0.114503, 0.786281, 0.099216},
                                       {-0.003882, -0.048116, 1.051998}},
                                      {{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}},
                                      {{1.255528, -0.076749, -0.178779},
                                       {-0.078411, 0.930809, 0.147602},
                                       {0.004733, 0.691367, 0.303900}}};
    const double in[3] = {to_linear(c.redF()), to_linear(c.greenF()), to_linear(c.blueF())};
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = M[int(s)][i][0] * in[0] + M[int(s)][i][1] * in[1] + M[int(s)][i][2] * in[2];
    QColor r;
    r.setRgbF(float(to_srgb(out[0])), float(to_srgb(out[1])), float(to_srgb(out[2])));
    return r;
}

struct Lab {
    double L, a, b;
};

Lab lab(const QColor& c) {
    const double r = to_linear(c.redF()), g = to_linear(c.greenF()), b = to_linear(c.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deg(double r) {
    return r * 180 / M_PI;
}
double rad(double d) {
    return d * M_PI / 180;
}

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double de2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cb = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cb, 7) / (std::pow(cb, 7) + std::pow(25, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.L - p.L, dc = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dhh = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lb = (p.L + q.L) / 2, cbp = (c1p + c2p) / 2;
    double hb = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hb = (h1 + h2) / 2;
        else
            hb = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hb - 30)) + 0.24 * std::cos(rad(2 * hb)) +
                     0.32 * std::cos(rad(3 * hb + 6)) - 0.2 * std::cos(rad(4 * hb - 63));
    const double dth = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cbp, 7) / (std::pow(cbp, 7) + std::pow(25, 7)));
    const double sl = 1 + 0.015 * std::pow(lb - 50, 2) / std::sqrt(20 + std::pow(lb - 50, 2));
    const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    const double rt = -std::sin(rad(2 * dth)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dhh / sh, 2) +
                     rt * (dc / sc) * (dhh / sh));
}

double seen_apart(const QColor& a, const QColor& b, Sight s) {
    return de2000(lab(simulate(a, s)), lab(simulate(b, s)));
}

// The sets of colours a player must tell apart, each as the palette in use gives them now.
struct Set {
    const char* what;
    std::vector<QColor> colours;
};
std::vector<Set> meaningful_sets() {
    return {
        {"notice kinds", {UI::RED, UI::ACCENT, UI::TEAL, UI::GREEN}},
        {"level gaps",
         {HuntWidgets::gap_color(-3), HuntWidgets::gap_color(0), HuntWidgets::gap_color(2),
          HuntWidgets::gap_color(5)}},
        {"quality bands",
         {GameLook::quality_color(0.1), GameLook::quality_color(0.3), GameLook::quality_color(0.5),
          GameLook::quality_color(0.7), GameLook::quality_color(0.9)}},
        {"on and off", {UI::GREEN, UI::TEXT}},
        {"hull and shield", {UI::RED, UI::CYAN}},
    };
}

struct Closest {
    double de = 1e9;
    std::string where;
};
Closest closest_pair(Sight s) {
    Closest c;
    for (const Set& set : meaningful_sets())
        for (std::size_t i = 0; i < set.colours.size(); ++i)
            for (std::size_t j = i + 1; j < set.colours.size(); ++j) {
                const double d = seen_apart(set.colours[i], set.colours[j], s);
                if (d < c.de)
                    c = {d, std::string(set.what) + ": " +
                                UI::hex_name(set.colours[i]).toStdString() + " / " +
                                UI::hex_name(set.colours[j]).toStdString()};
            }
    return c;
}

// The whole picture as a player of that sight sees it.
QImage simulated(const QImage& shot, Sight s) {
    QImage out = shot.convertToFormat(QImage::Format_RGB32);
    // Screens hold few distinct colours: each is worked out once.
    QHash<QRgb, QRgb> seen;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto it = seen.find(row[x]);
            if (it == seen.end()) it = seen.insert(row[x], simulate(QColor(row[x]), s).rgb());
            row[x] = *it;
        }
    }
    return out;
}

class ColourVision : public UiFixture {
  protected:
    void TearDown() override {
        UI::use_contrast(false);
        UiFixture::TearDown();
    }
};

}  // namespace

TEST_F(ColourVision, TheMatricesAndTheMeasureHoldTheirKnownPoints) {
    // Grey stays grey for every sight; white and black stay apart by the lightness scale.
    for (Sight s : SIGHTS) {
        const QColor g = simulate(QColor(128, 128, 128), s);
        EXPECT_NEAR(g.red(), 128, 2) << sight_name(s);
        EXPECT_NEAR(g.blue(), 128, 2) << sight_name(s);
    }
    EXPECT_NEAR(de2000(lab(Qt::white), lab(Qt::black)), 100.0, 0.1);
    // One of Sharma's published pairs.
    EXPECT_NEAR(de2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-3);
    // A red-green pair a green-blind eye cannot tell apart.
    EXPECT_LT(seen_apart(QColor(0xd0, 0x60, 0x30), QColor(0x90, 0x80, 0x30), Sight::deutan), 8);
}

TEST_F(ColourVision, TheColourBlindPaletteKeepsEveryMeaningfulPairApart) {
    // The standard colours let blue and purple quality meet for a green-blind eye: there the
    // quality's number tells them, and the second palette keeps them apart as well.
    const Closest standard = closest_pair(Sight::deutan);
    EXPECT_LT(standard.de, MIN_DE) << standard.where;
    UI::use_contrast(true);
    for (Sight s : SIGHTS) {
        const Closest c = closest_pair(s);
        EXPECT_GE(c.de, MIN_DE) << sight_name(s) << " " << c.where;
    }
    UI::use_contrast(false);
    EXPECT_EQ(UI::ACCENT, QColor(0xf0, 0xa6, 0x3a));
    EXPECT_EQ(GameLook::QUALITY_BLUE, QColor(0x5e, 0xae, 0xf0));
}

TEST_F(ColourVision, NoticesOnScreenStayApartOrWearDifferentMarks) {
    // The notices of three kinds as the window draws them, their coloured edges read back from
    // the screen as each sight sees it.
    // A phone's notice strip holds two at once, so the kinds are shown a pair at a time.
    const char* kinds[] = {"Not enough credits.", "Surveying level 2 reached!", "Saved."};
    const std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
    for (const bool contrast : {false, true}) {
        for (const auto& [first, second] : pairs) {
            ViewSettings v;
            v.palette = contrast ? "contrast" : "standard";
            if (!game) make_game();
            game->set_view_settings(v);
            make_screen({720, 1280}, false);
            const char* texts[] = {kinds[first], kinds[second]};
            for (const char* t : texts) screen->toast(QString::fromUtf8(t));
            end_frame();
            settle();
            end_frame();
            const QImage shot = screen->grab().toImage();
            const std::vector<Panel*> notes = screen->notices();
            ASSERT_EQ(notes.size(), 2u);
            for (Sight s : SIGHTS) {
                const QImage seen = simulated(shot, s);
                if (!qgetenv("FERROVANE_SHOTS").isEmpty() &&
                    QDir().mkpath(QString::fromLocal8Bit(qgetenv("FERROVANE_SHOTS"))))
                    seen.save(QDir(QString::fromLocal8Bit(qgetenv("FERROVANE_SHOTS")))
                                  .filePath(QStringLiteral("vision_notices_%1_%2_%3%4.png")
                                                .arg(contrast ? "contrast" : "standard",
                                                     QString::fromLatin1(sight_name(s)))
                                                .arg(first)
                                                .arg(second)));
                std::vector<QColor> edges;
                for (Panel* n : notes) {
                    const QRect face = n->face_rect();
                    const QPoint edge = n->mapTo(
                        screen.get(), face.topLeft() + QPoint(UI::px(3), face.height() / 2));
                    edges.push_back(QColor(seen.pixel(edge)));
                }
                const double d = de2000(lab(edges[0]), lab(edges[1]));
                const QString m0 =
                    notes[0]->findChild<Icon*>(QStringLiteral("notice_mark"))->icon();
                const QString m1 =
                    notes[1]->findChild<Icon*>(QStringLiteral("notice_mark"))->icon();
                // Apart by colour, or else (the standard palette only) told by the mark.
                if (contrast) {
                    EXPECT_GE(d, MIN_DE) << sight_name(s) << " " << texts[0] << " / " << texts[1];
                } else if (d < MIN_DE) {
                    EXPECT_NE(m0, m1) << sight_name(s);
                }
            }
            screen.reset();
            end_frame();
        }
    }
}

TEST_F(ColourVision, ShotsOfEveryTabAsEachSightSeesIt) {
    if (qgetenv("FERROVANE_SHOTS").isEmpty()) GTEST_SKIP() << "pictures only";
    make_screen({540, 960}, false);
    const QDir dir(QString::fromLocal8Bit(qgetenv("FERROVANE_SHOTS")));
    QDir().mkpath(dir.path());
    for (const auto& def : MainScreen::TABS) {
        screen->show_tab(def.id);
        end_frame();
        settle();
        end_frame();
        const QImage shot = screen->grab().toImage();
        for (Sight s : {Sight::protan, Sight::deutan, Sight::tritan})
            simulated(shot, s).save(dir.filePath(
                QStringLiteral("vision_%1_%2.png")
                    .arg(QString::fromLatin1(def.id), QString::fromLatin1(sight_name(s)))));
    }
}
