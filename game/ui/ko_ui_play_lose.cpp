#include "game/ui/ko_ui_play_lose.h"

#include <string>

#include "engine/task/waits.h"

namespace KO::Scripts::Ui {

void KoUiPlayLose::OnEnable() {
  if (continueByGenButtonText) continueByGenButtonText->text = std::to_string(gemsForContinue);
  if (continueByVideoButtonText) continueByVideoButtonText->text = "Continue";
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(false);
}

void KoUiPlayLose::OnDestroy() { _destoyed = true; }

void KoUiPlayLose::Open() { OpenAsync().Forget(); }

void KoUiPlayLose::Close() {
  if (_waitFreeRestartTaskCancel) _waitFreeRestartTaskCancel->Cancel();
  GetSceneObject().SetActive(false);
}

engine::Task<void> KoUiPlayLose::OpenAsync() {
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(false);
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(false);
  GetSceneObject().SetActive(true);

  // An Open while a chain still waits (the panel was opened again without a Close) stops that
  // chain first: two chains would show the offers at two different times.
  if (_waitFreeRestartTaskCancel) _waitFreeRestartTaskCancel->Cancel();
  _waitFreeRestartTaskCancel.emplace();

  _waitFreeRestartTask = WaitChain(_waitFreeRestartTaskCancel->Token());
  try {
    co_await _waitFreeRestartTask;
  } catch (const engine::OperationCanceled&) {
    // Closed (or opened again) while waiting: nothing more to show.
  }
}

engine::Task<void> KoUiPlayLose::WaitChain(engine::CancellationToken token) {
  co_await engine::Delay(waitFreeRestart, engine::DelayKind::Real, engine::Phase::Fixed, token);
  if (_destoyed) co_return;
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(true);

  co_await engine::Delay(waitAdRestart, engine::DelayKind::Real, engine::Phase::Fixed, token);
  if (_destoyed) co_return;
  if (continueByGenButton) continueByGenButton->GetSceneObject().SetActive(true);
  if (menuRestartOrEnd) menuRestartOrEnd->SetActive(true);
}

}  // namespace KO::Scripts::Ui
