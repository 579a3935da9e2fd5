#pragma once

class QNetworkAccessManager;

// The program's network manager for plain picture fetches (no signing, token or envelope).
QNetworkAccessManager &pictureNetwork();
