#pragma once
// The vehicle shop: one vehicle model on show at a time, stepped through with the arrows; buys it for cash,
// unlocks it by rewarded videos, and selects an owned vehicle into the level. Ownership, cash and the video
// counters live in the store at once ("Bus" + n + "Status", "Cash", "Vide" + n).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class BusSelectionScript : public sl::Component {
public:
    sl::Ref<sl::Text> cashText, vidText, BusPriceText;
    sl::Ref<sl::SceneObject> BuyButton, SelectButton, Locked, UnlockBtn;
    sl::Ref<sl::SceneObject> BuyDialog, NotEnoughCashDialog, Loading;
    sl::Ref<sl::SceneObject> right, left;
    std::vector<sl::Ref<sl::SceneObject>> Cars; // display model of vehicle n at index n - 1
    std::vector<int> busPrices;                 // price of vehicle n at index n - 2 (vehicle 1 is free)
    int currentCar = 1;                         // vehicle number on show

    static sl::Ref<BusSelectionScript> instance;
    static int currentVehicle; // the vehicle last shown (read by the shop camera)
    static bool unlockStatus;

    void onCreate() override;
    void onDestroy() override;
    void onFrame() override;

    void LeftClicked();
    void RightClicked();
    void BuyButtonClicked();
    void YesButtonClickedBuyDialog();
    void NoButtonClickedBuyDialog();
    void OkButtonNotEnoughCash();
    void SelectButtonClicked();
    void BackButtonClicked();
    void AddCoins();
    void Unlock_On_Videos();
    void UnlockAll_Vehicles();
    void YesBton() {}
    void UnlockBTN_Fun() {}

    void BusStatus(int busNumber);
    void GifeMoney(int Num);
    void HideAllVehicles();
    void HideLockedButtons();
    void ShowLockedButtons();
    void UnlockSelectedVehicle();
    void Cheat();
    void LoadlEvel();

    int vehicleCount() const { return static_cast<int>(Cars.size()); }
    int priceOf(int vehicle) const; // 0 for vehicle 1 and numbers without a price

private:
    void unlockAllCheck();
    void showCar(int vehicle);
};

// Writes the video count of the vehicle on show ("Vide" + n) into the Text of its object every frame, so the
// shop's video button always shows what the current vehicle still needs.
class VideoCountLabel : public sl::Component {
public:
    std::string prefix = "x"; // put before the count
    void onFrame() override;
};

// Points the LocalizationText on its object at the vehicle on show: key = prefix + vehicle number, or with
// `byKind` the kind's key ("car", "motorbike", "bicycle").
class ShopVehicleKey : public sl::Component {
public:
    std::string prefix = "vehicle";
    bool byKind = false;
    void onFrame() override;
};

void registerBusSelectionScript(sl::TypeRegistry& registry);

} // namespace game
