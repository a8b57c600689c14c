/*
 * Pairs Initialize with Destroy around the enabled time; the mode is read at both ends, so it must
 * not change in between.
 */
#include "framework/ui/view_model.h"

void ViewModelBase::Describe(Description<ViewModelBase>& d) {
  d.Base<AViewModel>();
  d.Field("initializationMode", &ViewModelBase::initializationMode);
}

void ViewModelBase::OnEnable() {
  if (initializationMode == ViewModelInitializationMode::Visible) Initialize({});
}

void ViewModelBase::OnDisable() {
  if (initializationMode == ViewModelInitializationMode::Visible) Destroy();
}
