"""The program folder's avatar pictures ("avatar\\default"): the default faces and the placeholder
shown while a player's own avatar is being fetched, as animated GIFs."""
