/*
 * Runs the two-step review flow as a routine attached to the lifecycle, so RequestReview returns
 * at once.
 */
#include "framework/services/rate_service.h"

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/vendors/vendor_sdks.h"

void RateService::RequestReview() { lifecycle.AttachRoutine(RunReviewFlow()); }

Routine RateService::RunReviewFlow() {
  const std::shared_ptr<IReviewManager> manager = VendorSdks::Current().createReviewManager();
  const SdkTask<std::optional<ReviewInfo>> request = manager->RequestReviewFlow();
  co_await Completion(request);
  // No ticket means that there is nothing to launch.
  if (!request.get()) co_return;
  co_await Completion(manager->LaunchReviewFlow(*request.get()));
}
