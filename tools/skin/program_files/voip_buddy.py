"""The voice settings "VoipBuddy.ini" of the program folder: the SIP proxy the voice agent logs on
to, the demo's test proxy (tools/sip_server) on its loopback port."""

DEMO_SIP_PORT = 15060


def voip_buddy_ini():
    return '[settings]\r\nproxy=127.0.0.1:%d\r\n' % DEMO_SIP_PORT


FILES = [('VoipBuddy.ini', voip_buddy_ini)]
