#pragma once
// Registers the pages under their full names, with the UI and event types they refer to
// (idempotent):
//   Tovik.Framework.UI.Paging.BasePage, .Page, .ModalPage, .DistinctivePage, .PageManager,
//     .PageSwitcher
namespace Tovik::Framework::UI {
void RegisterPageTypes();
}  // namespace Tovik::Framework::UI
