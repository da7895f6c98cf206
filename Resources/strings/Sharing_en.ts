<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of mail, clipboard sharing, Tumblr and usage reports, looked up by key (the message id). -->
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="Mail"><source>Mail</source><translation>Mail…</translation></message>
    <message id="MailTip"><source>MailTip</source><translation>Attach the GIF to a new message in your mail program</translation></message>
    <message id="MailSubject"><source>MailSubject</source><translation>An animated GIF for you</translation></message>
    <message id="MailContent"><source>MailContent</source><translation>Hi,

I made the attached GIF with Loopsmith (%1).</translation></message>
    <message id="SendingViaMail"><source>SendingViaMail</source><translation>Handing the GIF to your mail program…</translation></message>
    <message id="NoMailAccount"><source>NoMailAccount</source><translation>The GIF could not be handed to a mail program.</translation></message>
    <message id="NoMailAccountTip"><source>NoMailAccountTip</source><translation>Install a mail program (such as Thunderbird or Evolution), set up an account in it and choose it for e-mail in the system settings, then try again. You can also save the GIF and attach it by hand.</translation></message>
    <message id="Message"><source>Message</source><translation>Copy for Chat</translation></message>
    <message id="MessageTip"><source>MessageTip</source><translation>Put the GIF on the clipboard, ready to paste into any chat (Ctrl+Shift+C)</translation></message>
    <message id="SendingViaMessage"><source>SendingViaMessage</source><translation>Copying the GIF…</translation></message>
    <message id="ShareTitle"><source>ShareTitle</source><translation>Animated GIF</translation></message>
    <message id="MessageCopied"><source>MessageCopied</source><translation>The GIF is on the clipboard.</translation></message>
    <message id="MessageCopiedTip"><source>MessageCopiedTip</source><translation>Paste it into your chat with Ctrl+V. The copy is kept for 7 days.</translation></message>
    <message id="MessageCopyFailed"><source>MessageCopyFailed</source><translation>The GIF could not be copied to “%1”.</translation></message>
    <message id="MessageCopyFailedTip"><source>MessageCopyFailedTip</source><translation>Check that your home folder has free space, then try again.</translation></message>
    <message id="MenuEdit"><source>MenuEdit</source><translation>Edit</translation></message>
    <message id="MenuCopyGIF"><source>MenuCopyGIF</source><translation>Copy GIF</translation></message>
    <message id="Tumblr"><source>Tumblr</source><translation>Tumblr…</translation></message>
    <message id="TumblrTip"><source>TumblrTip</source><translation>Post the GIF to one of your Tumblr blogs</translation></message>
    <message id="TumblrTitle"><source>TumblrTitle</source><translation>Post to Tumblr</translation></message>
    <message id="TumblrBlog"><source>TumblrBlog</source><translation>Blog:</translation></message>
    <message id="TumblrCaption"><source>TumblrCaption</source><translation>Caption:</translation></message>
    <message id="TumblrPost"><source>TumblrPost</source><translation>Post</translation></message>
    <message id="Login"><source>Login</source><translation>Sign In…</translation></message>
    <message id="Logout"><source>Logout</source><translation>Sign Out</translation></message>
    <message id="TumblrLoginTip"><source>TumblrLoginTip</source><translation>Sign in to post GIFs to your Tumblr blogs. Your browser opens Tumblr’s sign-in page.</translation></message>
    <message id="TumblrSizeTip"><source>TumblrSizeTip</source><translation>Tumblr takes GIFs of up to 10 MB.</translation></message>
    <message id="TumblrNoBlogs"><source>TumblrNoBlogs</source><translation>No blogs to post to yet: the list comes from Tumblr, or the account has none.</translation></message>
    <message id="TumblrFallbackTip"><source>TumblrFallbackTip</source><translation>No keyring service is running, so the sign-in is kept in the settings file, readable by you alone.</translation></message>
    <message id="ShareContent"><source>ShareContent</source><translation>Made with %1</translation></message>
    <message id="SendingViaTumblr"><source>SendingViaTumblr</source><translation>Posting to Tumblr… %1%</translation></message>
    <message id="TumblrUnauthorized"><source>TumblrUnauthorized</source><translation>Tumblr did not accept the sign-in. Sign out and sign in again.</translation></message>
    <message id="TumblrForbidden"><source>TumblrForbidden</source><translation>Tumblr refused the request: this account may not post to that blog.</translation></message>
    <message id="TumblrRateLimited"><source>TumblrRateLimited</source><translation>Tumblr is receiving too many requests from this account. Wait a while, then try again.</translation></message>
    <message id="TumblrServiceError"><source>TumblrServiceError</source><translation>Tumblr answered with an error (HTTP %1). Try again later.</translation></message>
    <message id="TumblrTimedOut"><source>TumblrTimedOut</source><translation>Tumblr stopped answering, so the request was given up. Check the connection and try again.</translation></message>
    <message id="TumblrNetworkError"><source>TumblrNetworkError</source><translation>Tumblr could not be reached: %1</translation></message>
    <message id="TumblrBadAnswer"><source>TumblrBadAnswer</source><translation>Tumblr’s answer could not be understood.</translation></message>
    <message id="TumblrNoBrowser"><source>TumblrNoBrowser</source><translation>No web browser could be opened for Tumblr’s sign-in page.</translation></message>
    <message id="TumblrTooBig"><source>TumblrTooBig</source><translation>The GIF is %1, more than the %2 Tumblr takes. Make it smaller (fewer frames or a smaller canvas) and post again.</translation></message>
    <message id="TumblrNoFile"><source>TumblrNoFile</source><translation>The GIF “%1” could not be read.</translation></message>
    <message id="TumblrCallbackUnexpected"><source>TumblrCallbackUnexpected</source><translation>A Tumblr sign-in answer arrived, but no sign-in was waiting for it. It was ignored.</translation></message>
    <message id="TumblrCallbackInvalid"><source>TumblrCallbackInvalid</source><translation>A Tumblr sign-in answer did not belong to this sign-in. It was ignored; sign in again if needed.</translation></message>
    <message id="SendUsageStatistics"><source>SendUsageStatistics</source><translation>Send anonymous usage statistics</translation></message>
    <message id="DoNotTrackSet"><source>DoNotTrackSet</source><translation>Off because DO_NOT_TRACK=1 is set in the environment.</translation></message>
</context>
</TS>
