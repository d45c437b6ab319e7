# The addresses the settings' outside-page buttons open. Empty (as shipped) hides the button.
# Set them when configuring a build, e.g. -DBIKESTUNT_SOCIAL_WEBSITE=https://example.org/
set(BIKESTUNT_SOCIAL_LINKS
  BIKESTUNT_SOCIAL_TWITTER BIKESTUNT_SOCIAL_INSTAGRAM BIKESTUNT_SOCIAL_WEBSITE BIKESTUNT_SOCIAL_FACEBOOK
  BIKESTUNT_SOCIAL_YOUTUBE BIKESTUNT_SOCIAL_LINKEDIN
  BIKESTUNT_STORE_GAME_ANDROID BIKESTUNT_STORE_GAME_OTHER BIKESTUNT_STORE_MAKER_ANDROID BIKESTUNT_STORE_MAKER_OTHER)
foreach(link IN LISTS BIKESTUNT_SOCIAL_LINKS)
  set(${link} "" CACHE STRING "Address of an outside page the settings can open (empty hides its button)")
  target_compile_definitions(game_settings PRIVATE ${link}="${${link}}")
endforeach()
