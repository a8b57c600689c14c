// How start-up and a run show and hide the home screen.
#pragma once

namespace MetaScreenExtensions {

// Without `moveToHome` the page that was open last comes back.
void Show(bool moveToHome, bool animated);
void Hide(bool animated);

}  // namespace MetaScreenExtensions
