// One line of a list of ores: the picture and the count. Its argument is a pair of ore id and count.
#pragma once

#include <string>

#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

class OreViewModel : public ViewModelBase {
 public:
  static void Describe(Description<OreViewModel>& d);

  void Initialize(const Value& arg) override;

  SpriteRef Image() const { return image; }
  const std::string& Amount() const { return amount; }

 private:
  SpriteRef image;
  std::string amount;
};
