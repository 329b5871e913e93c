# Sources compiled on their own, outside the unity batches (cmake/Tarvo.cmake): each defines
# a helper (or a namespace alias) under a name another source of its target also defines or
# takes from a header, so in one batch they would clash or one would quietly take the other's.
# Renaming the helper lets a source join its batch again; unity_batch_names finds new cases.
# Paths from the repository root.
set(TARVO_UNITY_ALONE
  app/main_window/bars/mode_bar_wnd.cpp
  app/main_window/bars/mode_control_bar.cpp
  app/main_window/covers/fade_wnd.cpp
  app/screens/guide/reserve/memo_notice_dlg.cpp
  app/screens/guide/reserve/reservation_book.cpp
  app/screens/guide/reserve/reserved_list_wnd.cpp
  app/screens/library/actions/library_view_commands.cpp
  app/screens/library/home/mail/mail_header_decoder.cpp
  app/screens/library/views/item_name_wnd.cpp
  app/screens/library/views/library_category_wnd.cpp
  app/screens/library/views/library_contents_wnd.cpp
  app/screens/library/views/library_genre_wnd.cpp
  app/screens/library/views/library_item_wnd.cpp
  app/screens/library/views/library_view.cpp
  app/screens/video/channels/channel_panel_wnd.cpp
  app/screens/video/dvd/video_view_dvd.cpp
  app/screens/video/pane/video_back.cpp
  app/screens/video/view/dvd_media.cpp
  outside/DecJpeg/jpeg_decode.cpp
  outside/avdeck/disc.cpp
  outside/avdeck/dvd.cpp
  outside/avdeck/file.cpp
  outside/avdeck/tv.cpp
  platform/controls/image_list.cpp
  platform/controls/menu.cpp
  platform/framework/templates.cpp
  platform/fs/files.cpp
  platform/fs/find.cpp
  platform/fs/ini.cpp
  platform/fs/paths.cpp
  platform/sync/event.cpp
  platform/ui/desktop_bar.cpp
  platform/ui/display_modes_x11.cpp
  platform/ui/script.cpp
  tools/controlsdemo/menus_gallery.cpp
  tools/controlsdemo/scroll_gallery.cpp
  tools/controlsdemo/text_gallery.cpp
)
