// Walks the main screen through its states at the design size and at a smaller phone size. Each
// state is checked for what it must show; with FERROVANE_SHOTS naming a folder, a picture of each
// is saved there too.
#include <gtest/gtest.h>

#include "app/menu.h"
#include "kit/ui.h"
#include "ui_fixture.h"

namespace {

class Screens : public UiFixture, public ::testing::WithParamInterface<WindowSize> {
  protected:
    QString tag(const char* state) const { return shot_name(state, GetParam()); }
    // The modal's title label, or null.
    Label* modal_title() const {
        return screen->modal() ? screen->modal()->findChild<Label*>(QStringLiteral("modal_title"))
                               : nullptr;
    }
};

}  // namespace

TEST_P(Screens, EveryStateFitsTheWindow) {
    make_screen({GetParam().w, GetParam().h});
    settle();
    ASSERT_TRUE(modal_title());
    EXPECT_EQ(modal_title()->text(), QStringLiteral("Ferrovane"));
    save_shot(screen.get(), tag("welcome"));

    screen->close_modal();
    settle();
    // The bars keep their sizes; the tab area takes what is left.
    EXPECT_EQ(screen->planet_button()->height(), UI::px(72));
    EXPECT_GT(screen->tab_area()->height(), GetParam().h / 2);
    EXPECT_LE(screen->tab_area()->geometry().bottom(), GetParam().h);
    save_shot(screen.get(), tag("main"));

    QTest::mouseClick(screen->menu_button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(modal_title()->text(), QStringLiteral("Menu"));
    save_shot(screen.get(), tag("menu"));

    screen->pick_planet();
    settle();
    EXPECT_EQ(modal_title()->text(), QStringLiteral("Travel (250 cr shuttle)"));
    save_shot(screen.get(), tag("picker"));

    screen->dialog(QStringLiteral("How to play"), QString::fromUtf8(Menu::HELP_TEXT));
    settle();
    EXPECT_EQ(modal_title()->text(), QStringLiteral("How to play"));
    save_shot(screen.get(), tag("help"));
    screen->close_modal();
    screen->toast(QStringLiteral("Not enough credits."));
    screen->toast(QStringLiteral("Survey level 2 reached!"));
    screen->toast(QStringLiteral("Harvester placed on the hotspot. It starts extracting at once."));
    settle();
    // As many of the three as the strip over the navigation bar holds, the newest lowest.
    ASSERT_FALSE(screen->notices().empty());
    EXPECT_LE(screen->notices().size(), 3u);
    EXPECT_TRUE(screen->notices().back()->findChild<Label*>()->text().startsWith(
        QStringLiteral("Harvester placed")));
    save_shot(screen.get(), tag("toast"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens,
                         ::testing::Values(WindowSize{720, 1280}, WindowSize{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });
