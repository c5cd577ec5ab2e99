#pragma once
// The Market tab: trade with the vendors of the settlement the player stands in. Its three sections
// sell crafted items, sell raw resources and buy basic gear, harvesters and a factory; out in the
// wilds it says where trade is possible instead. Both views end with the galactic demand board.
//
// Every figure on it (prices, counts, which buttons are enabled) comes from the state when the
// tab is built, and every sale or purchase announces "credits", so the tab is rebuilt after each
// press and never shows a stale price. A trader may hold a thousand items, and each sale rebuilds
// the list, so the item cards stand in a LazyColumn and only those near the view are built.

#include <QPointer>
#include <string>

#include "kit/lazy_column.h"
#include "screens/tab_base.h"

class QWidget;
struct Item;
struct Settlement;

class MarketTab : public TabBase {
    Q_OBJECT
  public:
    MarketTab(Game& game, Shell& shell);

    void build() override;

    // "sell" (the items), "res" or "buy"; it survives rebuilds.
    const std::string& section() const { return _section; }
    void set_section(const std::string& section);

    // The note after a sale price: how far this settlement's best rate lifts or cuts it.
    static std::string price_note(int64_t price, int64_t base);

    // How many item cards the sell list has places for, and how many are built so far.
    int sell_rows() const;
    int filled_sell_rows() const;
    // Builds every item card that is on screen or within a screen of it.
    void fill_visible();

  private:
    void _build_settlement(QWidget* list, const Settlement& st);
    void _build_sell_items(QWidget* list);
    // The card of one item, with its price and buttons when someone here buys its kind; null when
    // the item is gone.
    QWidget* _make_item_card(const std::string& uid, bool priced);
    void _build_resources(QWidget* list);
    void _build_buy(QWidget* list);
    void _build_wilds(QWidget* list);
    void _build_demand(QWidget* list);
    // Runs an operation's message past the player; the operation's notice rebuilds the tab.
    void _done(const Result& result);
    // Sells n of an item; the last of an equipped one only after the player confirms.
    void _sell_item(const std::string& uid, int n);

    std::string _section = "sell";
    // The item cards of the sell list, when it is shown and has any.
    QPointer<LazyColumn> _sell;
};
