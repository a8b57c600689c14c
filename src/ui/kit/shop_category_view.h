// How the shop popup finds the row of a category that it is to scroll to.
#pragma once

#include <string>

#include "framework/ui/view_model.h"

class ShopCategoryView : public ViewModelBase {
 public:
  // The category's config id.
  virtual const std::string& ID() const = 0;
};
