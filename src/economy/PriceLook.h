#pragma once
// Put on a button with a price: the button looks disabled while the balance
// is short of it, and enabled again the moment it is not (a credit from a
// video, a gift of the guide). It still takes the tap, whose refusal says
// what is missing. Looked at each time the button comes into view and at
// every change of that balance.
#include "platform/Object.h"

class PriceLook : public platform::Object {
  public:
    PriceLook(int currency, float price) : Object("price-look"), currency(currency), price(price) {}

    const int currency;
    const float price;

    void OnCreated() override;
    void OnEnable() override { Refresh(); }

  private:
    void Refresh();
};
