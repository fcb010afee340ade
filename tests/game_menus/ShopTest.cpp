// The vehicle shop in its own scene: first-opening seeding, stepping, buying, video counters, the reward panel.
#include "MenuFixture.h"

#include "game/menus/BusSelectionScript.h"
#include "game/menus/GameReward.h"

namespace {

using menutest::Menus;
using game::BusSelectionScript;

struct Shop : Menus {
    Shop() { EXPECT_TRUE(open("BusSelection")); }
    BusSelectionScript& shop() { return component<BusSelectionScript>("BusSelection"); }
    int modelOnShow() {
        int shownAt = 0, count = 0;
        auto& cars = shop().Cars;
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i] && cars[i]->activeSelf()) {
                shownAt = static_cast<int>(i) + 1;
                ++count;
            }
        return count == 1 ? shownAt : -count;
    }
};

TEST(Shop, FirstOpeningSeedsAndShowsVehicleOne) {
    Shop s;
    EXPECT_EQ(s.store().getInt("SelectedCar"), 1);
    EXPECT_EQ(s.store().getInt("First1"), 1);
    const int seeded[] = {2, 2, 3, 2, 2, 3, 2, 2, 3};
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(s.store().getInt("Vide" + std::to_string(n)), seeded[n - 2]) << n;
    EXPECT_EQ(s.store().getInt("Bus0Status"), 1);
    EXPECT_EQ(s.modelOnShow(), 1);
    EXPECT_TRUE(s.shown("Canvas/SelectButton"));
    EXPECT_FALSE(s.shown("Canvas/Locked"));
    EXPECT_EQ(s.text("Canvas/TopBar/Cash/CashText"), " 0");

    // Stepping: vehicle 2 is for sale with its price; the left arrow shows from vehicle 2 on.
    s.shop().RightClicked();
    s.frames(1);
    EXPECT_EQ(s.modelOnShow(), 2);
    EXPECT_TRUE(s.shown("Canvas/BuyButton"));
    EXPECT_TRUE(s.shown("Canvas/Locked"));
    EXPECT_FALSE(s.shown("Canvas/SelectButton"));
    EXPECT_EQ(s.text("Canvas/Price"), "1000$");
    EXPECT_TRUE(s.shown("Canvas/left"));
    EXPECT_EQ(s.text("Canvas/BuyButton/VideoButton/Count/VidText"), "x2");

    // Opening the shop again puts "SelectedCar" back to 1, and seeds nothing twice.
    s.store().setInt("SelectedCar", 6);
    s.store().setInt("Vide2", 1);
    ASSERT_TRUE(s.open("BusSelection"));
    EXPECT_EQ(s.store().getInt("SelectedCar"), 1);
    EXPECT_EQ(s.store().getInt("Vide2"), 1);
}

TEST(Shop, SteppingWrapsAroundWithoutChangingTheModelAtTheEnds) {
    Shop s;
    s.shop().LeftClicked(); // from 1 to 10: the number wraps, the model stays
    EXPECT_EQ(s.shop().currentCar, 10);
    EXPECT_EQ(s.modelOnShow(), 1);
    s.frames(1);
    EXPECT_FALSE(s.shown("Canvas/right")) << "no right arrow on the last vehicle";
    s.shop().RightClicked(); // from 10 back to 1, again without a model change
    EXPECT_EQ(s.shop().currentCar, 1);
    EXPECT_EQ(s.modelOnShow(), 1);
    EXPECT_EQ(BusSelectionScript::currentVehicle, 1);
}

TEST(Shop, BuyingWithAndWithoutEnoughCash) {
    Shop s;
    s.noVideos();
    s.shop().RightClicked(); // vehicle 2: 1000
    s.store().setInt("Cash", 999);
    s.shop().BuyButtonClicked();
    EXPECT_TRUE(s.shown("Canvas/NotEnoughCashDialog"));
    EXPECT_NE(s.store().getInt("Bus2Status"), 1);
    s.shop().OkButtonNotEnoughCash();
    EXPECT_FALSE(s.shown("Canvas/NotEnoughCashDialog"));
    EXPECT_TRUE(s.shown("Canvas/BuyButton"));

    s.store().setInt("Cash", 1000); // exactly the price: bought, nothing left
    s.shop().BuyButtonClicked();
    EXPECT_EQ(s.store().getInt("Bus2Status"), 1);
    EXPECT_EQ(s.store().getInt("Cash"), 0);
    EXPECT_EQ(s.text("Canvas/TopBar/Cash/CashText"), "0");
    EXPECT_TRUE(s.shown("Canvas/SelectButton"));
    EXPECT_FALSE(s.shown("Canvas/BuyButton"));
    EXPECT_EQ(s.text("Canvas/Price"), "");

    // Selecting the owned vehicle loads the level 2 s later.
    s.shop().SelectButtonClicked();
    EXPECT_EQ(s.store().getInt("SelectedCar"), 2);
    EXPECT_TRUE(s.shown("Canvas/Loading"));
}

TEST(Shop, AVideoUnlocksWhenCashIsShortAndKeepsTheCash) {
    Shop s; // off the device and outside test mode a video pays out at once
    s.shop().RightClicked();
    s.shop().RightClicked(); // vehicle 3: 1500
    s.store().setInt("Cash", 100);
    s.shop().BuyButtonClicked();
    EXPECT_EQ(s.store().getInt("Bus3Status"), 1);
    EXPECT_EQ(s.store().getInt("Cash"), 100);
    EXPECT_TRUE(s.shown("Canvas/SelectButton"));
}

TEST(Shop, VideoCountersUnlockAtZeroAndVehicleOneAtOnce) {
    Shop s;
    s.shop().Unlock_On_Videos(); // vehicle 1: "Vide1" was never seeded
    EXPECT_EQ(s.store().getInt("Bus1Status"), 1);
    s.shop().RightClicked(); // vehicle 2 needs 2
    s.shop().Unlock_On_Videos();
    EXPECT_EQ(s.store().getInt("Vide2"), 1);
    EXPECT_NE(s.store().getInt("Bus2Status"), 1);
    EXPECT_EQ(s.text("Canvas/BuyButton/VideoButton/Count/VidText"), "1");
    s.shop().Unlock_On_Videos();
    EXPECT_EQ(s.store().getInt("Vide2"), 0);
    EXPECT_EQ(s.store().getInt("Bus2Status"), 1);
    EXPECT_TRUE(s.shown("Canvas/SelectButton"));
}

TEST(Shop, UnlockAllButtonHidesOnlyWithVehiclesOneToSeven) {
    Shop s;
    s.noVideos();
    s.store().setInt("Cash", 100000);
    for (int n = 2; n <= 7; ++n) {
        s.shop().RightClicked();
        s.shop().BuyButtonClicked();
    }
    EXPECT_TRUE(s.shown("Canvas/UnlockBtn")) << "\"Bus1Status\" is still 0";
    s.store().setInt("Bus1Status", 1);
    s.shop().RightClicked();
    s.shop().BuyButtonClicked(); // vehicle 8: the check runs again
    EXPECT_FALSE(s.shown("Canvas/UnlockBtn"));

    s.shop().UnlockAll_Vehicles();
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s.store().getInt("Bus" + std::to_string(n) + "Status"), 1) << n;
    s.store().setInt("Bus9Status", 5); // any other value leaves the buttons as they were
    const bool select = s.shown("Canvas/SelectButton");
    s.shop().BusStatus(9);
    EXPECT_EQ(s.shown("Canvas/SelectButton"), select);
}

TEST(Shop, RewardPanelOffersVehiclesTwoToFour) {
    Shop s;
    auto& reward = s.component<game::GameReward>("Canvas/Reward");
    reward.ClickReward(3);
    EXPECT_EQ(s.store().getInt("Bus3Status"), 1);
    EXPECT_FALSE(s.shown("Canvas/Reward/RewardProps/Window/Car3"));
    EXPECT_TRUE(s.shown("Canvas/Reward/RewardProps/Window/Car2"));
    // A press on one of its buttons hides the panel for 30 s of game time.
    reward.btns[0]->click();
    EXPECT_FALSE(s.shown("Canvas/Reward/RewardProps"));
    EXPECT_TRUE(reward.isShow);
    s.frames(29 * 60);
    EXPECT_FALSE(s.shown("Canvas/Reward/RewardProps"));
    s.frames(62);
    EXPECT_TRUE(s.shown("Canvas/Reward/RewardProps"));
    EXPECT_FALSE(reward.isShow);

    // Opening the shop again hides the entries of owned vehicles from the start.
    s.store().setInt("Bus2Status", 1);
    ASSERT_TRUE(s.open("BusSelection"));
    EXPECT_FALSE(s.shown("Canvas/Reward/RewardProps/Window/Car2"));
    EXPECT_FALSE(s.shown("Canvas/Reward/RewardProps/Window/Car3"));
    EXPECT_TRUE(s.shown("Canvas/Reward/RewardProps/Window/Car4"));
}

} // namespace
