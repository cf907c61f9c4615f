#pragma once
// Registers the pages and controls under their full names, with the UI, tween, audio and event
// types they refer to (idempotent):
//   Tovik.Framework.UI.Paging.BasePage, .Page, .ModalPage, .DistinctivePage, .PageManager,
//     .PageSwitcher
//   Tovik.Framework.UI.ActionsAndEvents.BaseButtonEvent, .NormalButtonEvent,
//     .NonStackableButtonEvent, .AnimationButtonEvent
//   Tovik.Framework.UI.TabManaging.TabButton, .TabButtonManager
//   Tovik.Framework.UI.AudioOnOffButton, .ColorSwitchSelectAction, .ImageSwitchSelectAction,
//     .TextSwitchSelectAction, .ScaleSelectAction (with .ColorSwitchInfo, .ImageSwitchInfo,
//     .TextSwitchInfo), .MessageBox, .UIComponent
//   Tovik.Framework.UI.ScrollManaging.ScrollSectionDetector, .ScrollSectionScaleAction,
//     .ScrollRectTransformMover
namespace Tovik::Framework::UI {
void RegisterPageTypes();
}  // namespace Tovik::Framework::UI
