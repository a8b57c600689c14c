// The beginnings of chests that draw an item's rarity from a table of weights. The table loads, but nothing
// draws from it: the function is not registered, and the view model listens to nothing.
#pragma once

#include <stdexcept>
#include <string>

#include "ecs/meta.h"
#include "framework/script/script_property.h"
#include "framework/ui/view_model.h"

class GetItemChestRarityZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<GetItemChestRarityZSF>& d) {
    d.Field("definition", &GetItemChestRarityZSF::definition);
  }

  Value Execute(FunctionData*) override { return {}; }

  ZarnScriptProperty<std::string> definition;
};

class ItemChestViewModel : public ViewModelBase, public IPurchasedProductsListener {
 public:
  void OnPurchasedProducts(MetaEntity&, const SharedMap<std::string, PurchasedProductData>&,
                           const SharedMap<std::string, std::vector<DateTime>>&) override {
    throw std::logic_error("not implemented");
  }
};
