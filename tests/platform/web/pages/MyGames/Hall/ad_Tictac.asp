<!DOCTYPE html>
<html><head><title>Tictac advertisement</title>
<style>
html, body { margin: 0; background: #ffd700; }
#tall { height: 2000px; }
a { position: fixed; left: 0; right: 0; bottom: 0; height: 50%; background: #c000c0; }
</style>
<script>function GetIsVideo(maximisedWidth) { return 0; }</script>
</head><body><div id="tall"></div><a href="/ad_target.html?from-ad" target="_blank"></a></body></html>
