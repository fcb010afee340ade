/*
 * Runs the vehicle shop: browsing, buying with cash or videos, and starting the level with the
 * chosen vehicle. currentCar is the vehicle on display, and BusStatus copies it to the static
 * currentVehicle, from which the two small label components at the end take their number each
 * frame. Ownership, cash and video counters live in the settings store, so every purchase path
 * writes there and then updates the widgets itself. onCreate must run first, since it seeds the
 * counters and resets the shared statics.
 */
#include "game/menus/BusSelectionScript.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationText.h"
#include "game/menus/MenuUtil.h"
#include "game/publisher/Constant.h"

namespace game {

// Statics outlive a single shop scene, so onCreate sets all three again at each opening.
sl::Ref<BusSelectionScript> BusSelectionScript::instance;
int BusSelectionScript::currentVehicle = 1;
bool BusSelectionScript::unlockStatus = false;

namespace {
// Videos still needed per vehicle at the first opening, vehicles 2 ... 10.
constexpr int kFirstVideoCounts[] = {2, 2, 3, 2, 2, 3, 2, 2, 3};
} // namespace

// Vehicle 4 reads busPrices[2]. Vehicle 1 gives index -1 and so costs 0, as does a vehicle beyond
// the end of the price list.
int BusSelectionScript::priceOf(int vehicle) const {
    const int i = priceIndex(vehicle);
    return i >= 0 && i < static_cast<int>(busPrices.size()) ? busPrices[static_cast<size_t>(i)] : 0;
}

void BusSelectionScript::onCreate() {
    unlockStatus = false;
    instance = sl::Ref<BusSelectionScript>(this);
    sl::SettingsStore& s = store();
    s.setInt(keys::SelectedCar, 1);
    // First1 makes the seeding happen once; repeating it at a later opening would give back videos
    // already counted off.
    if (s.getInt(keys::First1) == 0) {
        SL_LOG_INFO("menus", "FIRSTPASSSS");
        for (int n = 2; n <= 10; ++n)
            s.setInt(videKey(n), kFirstVideoCounts[n - 2]);
        s.setInt(keys::First1, 1);
    }
    currentCar = 1;
    currentVehicle = 1;
    runtime().time().timeScale = 1.0f;
    HideAllVehicles();
    if (!Cars.empty())
        setShown(Cars[0], true);
    setText(cashText, " " + std::to_string(s.getInt(keys::Cash)));
    // Entry 0 is marked as owned and the loop starts at 0, so with a non-empty shop the lock and
    // price are hidden at opening, which suits vehicle 1 being on display.
    s.setInt(busStatusKey(0), 1);
    for (int i = 0; i < vehicleCount(); ++i)
        if (s.getInt(busStatusKey(i)) == 1) {
            setShown(Locked, false);
            setText(BusPriceText, "");
        }
    if (Constant* c = Constant::instance.get())
        c->changeState(6);
}

void BusSelectionScript::onDestroy() {
    // Cleared only while it still points here, so another shop that has already registered itself
    // is not forgotten.
    if (instance.get() == this)
        instance.reset();
}

void BusSelectionScript::onFrame() {
    setShown(right, currentCar != vehicleCount());
    setShown(left, currentCar != 1);
}

void BusSelectionScript::HideAllVehicles() {
    for (auto& car : Cars)
        setShown(car, false);
}

// A number outside the range leaves every vehicle hidden.
void BusSelectionScript::showCar(int vehicle) {
    HideAllVehicles();
    if (vehicle >= 1 && vehicle <= vehicleCount())
        setShown(Cars[static_cast<size_t>(vehicle - 1)], true);
}

void BusSelectionScript::RightClicked() {
    const int last = vehicleCount();
    // showCar gets the neighbour's number while currentCar is still the old one. From vehicle 3 it
    // shows 4, then currentCar becomes 4 and BusStatus refreshes the buttons for it; LeftClicked
    // mirrors this order.
    if (currentCar >= 1 && currentCar <= 9)
        showCar(currentCar + 1);
    currentCar = currentCar == last ? 1 : currentCar + 1;
    BusStatus(currentCar);
    if (Constant* c = Constant::instance.get())
        c->changeState(7);
}

void BusSelectionScript::LeftClicked() {
    const int last = vehicleCount();
    if (currentCar >= 2 && currentCar <= 10)
        showCar(currentCar - 1);
    currentCar = currentCar == 1 ? last : currentCar - 1;
    BusStatus(currentCar);
    if (Constant* c = Constant::instance.get())
        c->changeState(7);
}

// Brings lock, price and buttons in line with vehicle n. Setting currentVehicle first keeps the
// video count and name labels on the same vehicle.
void BusSelectionScript::BusStatus(int n) {
    currentVehicle = n;
    // Vehicle 1 is free, so its stored status is not consulted.
    if (n == 1) {
        setShown(Locked, false);
        setShown(BuyButton, false);
        setShown(SelectButton, true);
        setText(BusPriceText, "");
        return;
    }
    const int status = store().getInt(busStatusKey(n));
    if (status == 1) {
        setShown(SelectButton, true);
        setShown(Locked, false);
        setShown(BuyButton, false);
        // Any status other than 0 or 1 falls through both branches and leaves the widgets as they
        // were.
        setText(BusPriceText, "");
    } else if (status == 0) {
        setShown(Locked, true);
        setShown(BuyButton, true);
        setShown(SelectButton, false);
        setText(BusPriceText, std::to_string(priceOf(n)) + "$");
    }
}

void BusSelectionScript::unlockAllCheck() {
    for (int i = 1; i <= 7; ++i)
        if (store().getInt(busStatusKey(i)) != 1)
            return;
    setShown(UnlockBtn, false);
}

// Enough cash buys at once, and a balance equal to the price counts as enough. With too little
// cash a video is offered in place of payment when getReward allows it; otherwise the
// not-enough-cash dialog opens.
void BusSelectionScript::BuyButtonClicked() {
    const int n = currentCar;
    if (store().getInt(keys::Cash) < priceOf(n)) {
        Constant* c = Constant::instance.get();
        if (c && c->getReward()) {
            sl::Ref<BusSelectionScript> self(this);
            // The vehicle number is captured by value, so the one on display at the click is
            // unlocked even if the player has browsed on. The Ref lets the callback stop if the
            // shop is gone by then. No cash is taken on this path.
            c->openVideo([self, n] {
                BusSelectionScript* s = self.get();
                if (!s)
                    return;
                setShown(s->BuyButton, false);
                setShown(s->Locked, false);
                setShown(s->BuyDialog, false);
                store().setInt(busStatusKey(n), 1);
                SL_LOG_INFO("menus", busStatusKey(n));
                setText(s->BusPriceText, "");
                setShown(s->Locked, false);
                setShown(s->SelectButton, true);
                s->unlockAllCheck();
            });
        } else {
            setShown(NotEnoughCashDialog, true);
            setShown(BuyButton, true);
            setShown(Locked, true);
        }
        return;
    }
    setShown(BuyButton, false);
    setShown(Locked, false);
    YesButtonClickedBuyDialog();
}

// Completes a cash purchase: with 2500 in cash and a price of 2000, 500 is stored and shown. The
// balance is not compared here, so the caller must have done that, as BuyButtonClicked does.
void BusSelectionScript::YesButtonClickedBuyDialog() {
    const int n = currentCar;
    setShown(BuyDialog, false);
    store().setInt(busStatusKey(n), 1);
    SL_LOG_INFO("menus", busStatusKey(n));
    const int cash = store().getInt(keys::Cash) - priceOf(n);
    store().setInt(keys::Cash, cash);
    setText(cashText, std::to_string(cash));
    setText(BusPriceText, "");
    setShown(Locked, false);
    setShown(SelectButton, true);
    unlockAllCheck();
}

void BusSelectionScript::NoButtonClickedBuyDialog() {
    setShown(BuyDialog, false);
    ShowLockedButtons();
}

// Closing the dialog puts the lock and buy button back, since the vehicle is still not owned.
void BusSelectionScript::OkButtonNotEnoughCash() {
    setShown(NotEnoughCashDialog, false);
    ShowLockedButtons();
}

void BusSelectionScript::HideLockedButtons() {
    setShown(BuyButton, false);
    setShown(Locked, false);
}

void BusSelectionScript::ShowLockedButtons() {
    setShown(BuyButton, true);
    setShown(Locked, true);
}

void BusSelectionScript::SelectButtonClicked() {
    const int n = currentCar;
    if (store().getInt(busStatusKey(n)) == 1 || n == 1) {
        // Stored before the scene change because the setting is how the choice reaches the next
        // scene.
        store().setInt(keys::SelectedCar, n);
        setShown(Loading, true);
        // The method is named by a string, which has to match the name registered for LoadlEvel
        // below. The delay leaves the loading display visible first.
        invoke("LoadlEvel", 2.0f);
    } else {
        BuyButtonClicked();
    }
}

void BusSelectionScript::LoadlEvel() { runtime().scenes().loadScene(scenes::Level1); }

void BusSelectionScript::BackButtonClicked() { runtime().scenes().loadScene(scenes::LevelSelection); }

void BusSelectionScript::AddCoins() {
    Constant* c = Constant::instance.get();
    if (!c || !c->getReward())
        return;
    // The callback holds a Ref rather than a bare this, so the reward is skipped if the shop no
    // longer exists when it runs.
    sl::Ref<BusSelectionScript> self(this);
    c->openVideo([self] {
        if (BusSelectionScript* s = self.get())
            s->GifeMoney(1500);
    });
}

void BusSelectionScript::GifeMoney(int Num) {
    // Reads the stored balance at the moment of payment, so cash spent since the video was
    // requested is taken into account.
    const int cash = store().getInt(keys::Cash) + Num;
    store().setInt(keys::Cash, cash);
    setText(cashText, " " + std::to_string(cash));
}

// Counts one video off for the displayed vehicle. From 2, the first call leaves 1 and the second
// leaves 0 and unlocks.
void BusSelectionScript::Unlock_On_Videos() {
    const int n = currentCar;
    const std::string key = videKey(n);
    if (store().getInt(key) > 0) {
        store().setInt(key, store().getInt(key) - 1);
        setText(vidText, std::to_string(store().getInt(key)));
    }
    // The counter is read again instead of using an else, so the call that brings it to 0 also
    // unlocks.
    if (store().getInt(key) == 0)
        UnlockSelectedVehicle();
}

void BusSelectionScript::UnlockSelectedVehicle() {
    store().setInt(busStatusKey(currentCar), 1);
    setText(BusPriceText, "");
    setShown(Locked, false);
    setShown(BuyButton, false);
    setShown(SelectButton, true);
}

void BusSelectionScript::Cheat() {
    for (int i = 1; i <= vehicleCount(); ++i)
        store().setInt(busStatusKey(i), 1);
}

// Cheat only writes the ownership settings, so the widgets of the vehicle on display are updated
// here.
void BusSelectionScript::UnlockAll_Vehicles() {
    Cheat();
    setShown(Locked, false);
    setText(BusPriceText, "");
    setShown(SelectButton, true);
    setShown(BuyButton, false);
}

void VideoCountLabel::onFrame() {
    sl::Text* t = object().findComponent<sl::Text>();
    if (!t)
        return;
    // Read from the store every frame, so a video counted off by Unlock_On_Videos or a change of
    // vehicle appears without a call from the shop.
    std::string shown = prefix + std::to_string(store().getInt(videKey(BusSelectionScript::currentVehicle)));
    if (shown != t->text)
        t->text = std::move(shown);
}

// Changes only the key of the LocalizationText on the same object; that component looks up the
// text when it next applies.
void ShopVehicleKey::onFrame() {
    auto* lt = object().findComponent<LocalizationText>();
    if (!lt)
        return;
    const int n = BusSelectionScript::currentVehicle;
    const VehicleKind kind = vehicleKind(n);
    // With prefix "v" and byKind off, vehicle 6 gives "v6"; with byKind on it gives "motorbike". A
    // number outside the known kinds ends up as "bicycle".
    lt->key = !byKind                       ? prefix + std::to_string(n)
              : kind == VehicleKind::Car       ? "car"
              : kind == VehicleKind::Motorbike ? "motorbike"
                                               : "bicycle";
}

// Registers the shop together with its two label components. busPrices and Cars are set from
// outside through these fields, and both are ordered by vehicle number.
void registerBusSelectionScript(sl::TypeRegistry& r) {
    r.component<BusSelectionScript>("BusSelectionScript")
        .field("cashText", &BusSelectionScript::cashText)
        .field("vidText", &BusSelectionScript::vidText)
        .field("BusPriceText", &BusSelectionScript::BusPriceText)
        .field("BuyButton", &BusSelectionScript::BuyButton)
        .field("SelectButton", &BusSelectionScript::SelectButton)
        .field("Locked", &BusSelectionScript::Locked)
        .field("UnlockBtn", &BusSelectionScript::UnlockBtn)
        .field("BuyDialog", &BusSelectionScript::BuyDialog)
        .field("NotEnoughCashDialog", &BusSelectionScript::NotEnoughCashDialog)
        .field("Loading", &BusSelectionScript::Loading)
        .field("right", &BusSelectionScript::right)
        .field("left", &BusSelectionScript::left)
        .field("Cars", &BusSelectionScript::Cars)
        .field("busPrices", &BusSelectionScript::busPrices, "cash")
        .field("currentCar", &BusSelectionScript::currentCar, "vehicle number")
        .method("LeftClicked", &BusSelectionScript::LeftClicked)
        .method("RightClicked", &BusSelectionScript::RightClicked)
        .method("BuyButtonClicked", &BusSelectionScript::BuyButtonClicked)
        .method("YesButtonClickedBuyDialog", &BusSelectionScript::YesButtonClickedBuyDialog)
        .method("NoButtonClickedBuyDialog", &BusSelectionScript::NoButtonClickedBuyDialog)
        .method("OkButtonNotEnoughCash", &BusSelectionScript::OkButtonNotEnoughCash)
        .method("SelectButtonClicked", &BusSelectionScript::SelectButtonClicked)
        .method("BackButtonClicked", &BusSelectionScript::BackButtonClicked)
        .method("AddCoins", &BusSelectionScript::AddCoins)
        .method("Unlock_On_Videos", &BusSelectionScript::Unlock_On_Videos)
        .method("UnlockAll_Vehicles", &BusSelectionScript::UnlockAll_Vehicles)
        .method("YesBton", &BusSelectionScript::YesBton)
        .method("UnlockBTN_Fun", &BusSelectionScript::UnlockBTN_Fun)
        .method("LoadlEvel", &BusSelectionScript::LoadlEvel);
    r.component<VideoCountLabel>("VideoCountLabel").field("prefix", &VideoCountLabel::prefix);
    r.component<ShopVehicleKey>("ShopVehicleKey")
        .field("prefix", &ShopVehicleKey::prefix)
        .field("byKind", &ShopVehicleKey::byKind);
}

} // namespace game
